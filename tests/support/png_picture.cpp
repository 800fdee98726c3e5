/*
 * Decodes through libpng's simplified API, begin and then finish, and builds frame file names
 * padded to four digits.
 */
#include "tests/support/png_picture.h"

#include <cstdio>

#include <png.h>

bool readPng(const std::string& path, Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 means packed rows, width * 3 bytes each; this call also frees what the first one
    // allocated.
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

std::string framePath(const std::string& folder, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%04d.png", frame);
    return folder + name;
}
