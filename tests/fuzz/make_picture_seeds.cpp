// Writes the picture decoder's seed corpus: every picture file of the
// desktop-image tests that is a regular, readable file, good or bad, and
// small: the fuzzer mutates short inputs far faster.
//   make_picture_seeds FOLDER
#include <filesystem>

#include "fixtures/picture_files.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int written = 0;
    for (const PictureFileCase& pictureCase : pictureFileCases()) {
        if (pictureCase.unreadable) continue;
        const std::filesystem::path path = std::filesystem::path(argv[1]) / pictureCase.name;
        std::error_code ignored;
        if (!pictureCase.make(path.string()) || !std::filesystem::is_regular_file(path, ignored) ||
            std::filesystem::file_size(path, ignored) == 0 ||
            std::filesystem::file_size(path, ignored) > 16384) {
            std::filesystem::remove_all(path, ignored);
            continue;
        }
        ++written;
    }
    std::printf("%d seeds in %s\n", written, argv[1]);
    return written > 0 ? 0 : 1;
}
