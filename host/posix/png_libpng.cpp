// Writes the host's PNG frames with libpng, each under a temporary name
// that is renamed once the file is whole: a full disk or a stop leaves no
// empty or cut frame behind.
#include "host/host_system.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <png.h>

#include "platform/posix/file_system.h"

namespace {

bool writeInto(FILE* file, int width, int height, const uint8_t* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;  // survives a longjmp from libpng
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Hundreds of frames per run: fast compression beats small files.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, rows + static_cast<size_t>(y) * static_cast<size_t>(width) * 3u);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written && std::fflush(file) == 0;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const uint8_t* rows) {
    std::string temporary;
    const int fd = makeTemporaryBeside(path, 0, temporary);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    const bool written = writeInto(file, width, height, rows);
    const bool closed = std::fclose(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int cause = errno;  // for the message: what failed, not the clean-up
    unlink(temporary.c_str());
    errno = cause;
    return false;
}
