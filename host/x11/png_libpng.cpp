// Writes the host's PNG frames with libpng.
#include "host/host_system.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

// Expects rows to hold height rows of width * 3 bytes, packed without padding, the top row first.
bool writePng(const std::string& path, int width, int height, const uint8_t* rows) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;  // survives a longjmp from libpng
    // With no error handler given above, libpng reports a failure by jumping back here; setjmp
    // then returns non-zero and control falls through to the cleanup.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Hundreds of frames per run: fast compression beats small files.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // At width 640, row 2 starts at byte 2 * 640 * 3 = 3840.
            png_write_row(png, rows + static_cast<size_t>(y) * static_cast<size_t>(width) * 3u);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show only here; it comes first so
    // that the file is closed even when nothing was written.
    return std::fclose(file) == 0 && written;
}
