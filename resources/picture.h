// Pictures as the resource generator draws them, and the bitmap files it
// writes them to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Rows top-down, as drawn; the file keeps them bottom-up.
struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;     // 8: one palette index per pixel; 24: red, green, blue
    std::vector<Rgb> palette;  // 256 entries when indexed
    std::vector<uint8_t> pixels;
};

Picture makeIndexedPicture(int width, int height, const std::vector<Rgb>& palette);
Picture makeRgbPicture(int width, int height);

// An uncompressed device-independent bitmap file; false when it can't be written.
bool writeBmp(const Picture& picture, const std::string& path);
// An icon file of the one 24-bit picture, wholly opaque; false when it can't be written.
bool writeIcon(const Picture& picture, const std::string& path);
