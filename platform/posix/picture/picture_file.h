// Reads a PNG or JPEG file into 8-bit RGB rows, within fixed limits, and
// says in a few words why a file cannot be used.
#pragma once
#include <cstdint>

// Refused before a single pixel is decoded: larger pictures would cost the
// capture hundreds of megabytes and their decoding many seconds. The
// largest kept (an 8K screen's 7680x4320 fits) takes 96 MiB.
constexpr uint32_t pictureMaxSide = 16384;
constexpr uint64_t pictureMaxPixels = uint64_t{1} << 25;

// A decoded picture; owns its pixels.
struct RgbPicture {
    RgbPicture() = default;
    ~RgbPicture();
    RgbPicture(const RgbPicture&) = delete;
    RgbPicture& operator=(const RgbPicture&) = delete;

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* rgb = nullptr;  // height rows of width * 3 bytes, the top row first
};

// Why a file was refused, to follow its name: "is truncated", "is not a
// regular file", "cannot be opened (No such file or directory)".
struct PictureProblem {
    char text[200] = {};
};

// Decodes the whole file, by its first bytes as PNG or JPEG, into picture.
// A file counts only when it is whole: a picture that stops before its end
// marker is truncated. A PNG's transparency is ignored.
bool readPictureFile(const char* path, RgbPicture& picture, PictureProblem& problem);
