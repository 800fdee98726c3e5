// Fuzzes the picture decoder, and through it libpng, zlib and libjpeg: each
// input is a file's bytes, handed over as a file in memory.
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/posix/picture/picture_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

int memoryFile = -1;
std::string memoryFilePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    memoryFile = memfd_create("picture", MFD_CLOEXEC);
    mustHold(memoryFile >= 0, "a file in memory can be made");
    memoryFilePath = "/proc/self/fd/" + std::to_string(memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mustHold(ftruncate(memoryFile, 0) == 0 && pwrite(memoryFile, data, size, 0) ==
                                                  static_cast<ssize_t>(size),
             "the input is written whole");
    RgbPicture picture;
    PictureProblem problem;
    const bool read = readPictureFile(memoryFilePath.c_str(), picture, problem);
    if (!read) {
        mustHold(problem.text[0] != '\0' && !picture.rgb, "a refused file is named, no pixels kept");
        return 0;
    }
    mustHold(picture.width >= 1 && picture.height >= 1 &&
                 static_cast<uint32_t>(picture.width) <= pictureMaxSide &&
                 static_cast<uint32_t>(picture.height) <= pictureMaxSide &&
                 uint64_t(picture.width) * uint64_t(picture.height) <= pictureMaxPixels,
             "a picture kept lies within the limits");
    // Touching every byte lets AddressSanitizer check that the buffer is as
    // large as the size claims.
    const size_t bytes = size_t(picture.width) * size_t(picture.height) * 3u;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + picture.rgb[i]);
    return 0;
}
