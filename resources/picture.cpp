/*
 * Builds blank pictures in memory and writes them out as bitmap or icon files. Both writers work
 * out the sizes first, because the headers state them ahead of the data, then append everything to
 * one byte buffer and write that in a single call. They share the code for the info header,
 * palette and rows, so the size calculation and the bytes appended there must stay in step.
 */
#include "resources/picture.h"

#include <cstdio>

namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;

// Low byte first, as these formats require on any host; bits above the sixteenth are dropped.
void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

}  // namespace

Picture makeIndexedPicture(int width, int height, const std::vector<Rgb>& palette) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 8;
    picture.palette = palette;
    // Filled up with black or cut to 256 entries, so that every possible pixel byte has a colour.
    picture.palette.resize(256, Rgb{0, 0, 0});
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return picture;
}

Picture makeRgbPicture(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    return picture;
}

namespace {

// The header and the rows of a 24-bit or indexed bitmap as a file keeps them
// after its file header; `heightFactor` 2 gives an icon's height, which
// counts the transparency mask below the colours.
void putBitmap(std::vector<uint8_t>& out, const Picture& picture, uint32_t heightFactor) {
    const uint32_t width = static_cast<uint32_t>(picture.width);
    const uint32_t height = static_cast<uint32_t>(picture.height);
    const uint32_t bytesPerPixel = static_cast<uint32_t>(picture.bitsPerPixel) / 8;
    const uint32_t rowBytes = width * bytesPerPixel;
    // File rows are padded to a multiple of four bytes: 270 pixels of 3 bytes take 810, so the
    // stride is 812.
    const uint32_t stride = (rowBytes + 3) & ~3u;

    putU32(out, infoHeaderSize);
    putU32(out, width);
    putU32(out, height * heightFactor);  // positive: rows bottom-up
    putU16(out, 1);
    putU16(out, static_cast<uint32_t>(picture.bitsPerPixel));
    putU32(out, 0);  // BI_RGB
    putU32(out, stride * height);
    putU32(out, 2835);  // 72 dots per inch
    putU32(out, 2835);
    putU32(out, static_cast<uint32_t>(picture.palette.size()));
    putU32(out, 0);

    for (const Rgb& colour : picture.palette) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    // The test compares before it decrements, so the body sees height - 1 down to 0 and the
    // unsigned counter ends the loop without running on past zero.
    for (uint32_t row = height; row-- > 0;) {
        const uint8_t* source = picture.pixels.data() + static_cast<size_t>(row) * rowBytes;
        for (uint32_t at = 0; at < rowBytes; at += bytesPerPixel) {
            if (bytesPerPixel == 3) {
                // Pixels are held as red, green, blue, but the file wants blue first.
                out.push_back(source[at + 2]);
                out.push_back(source[at + 1]);
                out.push_back(source[at]);
            } else {
                out.push_back(source[at]);
            }
        }
        out.resize(out.size() + (stride - rowBytes), 0);
    }
}

// Must match what `putBitmap` appends, since the file and image sizes in the headers come from
// here. An indexed picture has 40 + 256 * 4 = 1064 bytes before its rows.
uint32_t bitmapBytes(const Picture& picture) {
    const uint32_t rowBytes =
        static_cast<uint32_t>(picture.width) * static_cast<uint32_t>(picture.bitsPerPixel) / 8;
    return infoHeaderSize + static_cast<uint32_t>(picture.palette.size()) * 4 +
           ((rowBytes + 3) & ~3u) * static_cast<uint32_t>(picture.height);
}

bool writeFile(const std::vector<uint8_t>& out, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first in the test so that the file is closed even after a short write; it can
    // also fail itself, when buffered bytes don't reach the disk.
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool writeBmp(const Picture& picture, const std::string& path) {
    // Where the rows start: 14 + 40 = 54 without a palette, 1078 with 256 entries.
    const uint32_t bitsOffset =
        fileHeaderSize + infoHeaderSize + static_cast<uint32_t>(picture.palette.size()) * 4;
    const uint32_t fileBytes = fileHeaderSize + bitmapBytes(picture);
    std::vector<uint8_t> out;
    out.reserve(fileBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, fileBytes);
    putU32(out, 0);
    putU32(out, bitsOffset);
    putBitmap(out, picture, 1);
    return writeFile(out, path);
}

bool writeIcon(const Picture& picture, const std::string& path) {
    constexpr uint32_t iconHeaderSize = 6 + 16;  // the file's header and one entry
    // The mask has one bit per pixel, in rows padded to 32 bits: a width of 48 needs two words, 8
    // bytes.
    const uint32_t maskStride = ((static_cast<uint32_t>(picture.width) + 31) / 32) * 4;
    const uint32_t imageBytes =
        bitmapBytes(picture) + maskStride * static_cast<uint32_t>(picture.height);
    std::vector<uint8_t> out;
    out.reserve(iconHeaderSize + imageBytes);
    putU16(out, 0);
    putU16(out, 1);  // an icon, not a cursor
    putU16(out, 1);  // one image
    // One byte holds each side; 256 wraps to 0, which the icon format reads as 256.
    out.push_back(static_cast<uint8_t>(picture.width));
    out.push_back(static_cast<uint8_t>(picture.height));
    out.push_back(0);  // no palette of its own
    out.push_back(0);
    putU16(out, 1);  // planes
    putU16(out, static_cast<uint32_t>(picture.bitsPerPixel));
    putU32(out, imageBytes);
    putU32(out, iconHeaderSize);
    putBitmap(out, picture, 2);
    // An all-clear mask: every pixel opaque.
    out.resize(out.size() + maskStride * static_cast<uint32_t>(picture.height), 0);
    return writeFile(out, path);
}
