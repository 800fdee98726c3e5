// The known desktop picture that the capture tests show and then look for,
// on X (the root window) and on Windows (a window over the whole screen):
// four bands, red on top, blue at the bottom, and between them green on
// the left and yellow on the right.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace knowndesktop {

using Rgb = std::array<int, 3>;

constexpr Rgb top = {200, 30, 30};
constexpr Rgb bottom = {30, 40, 200};
constexpr Rgb middleLeft = {40, 180, 60};
constexpr Rgb middleRight = {220, 200, 40};

// The colour at a pixel of a screen, with y from the top.
inline Rgb colourAt(int x, int y, int width, int height) {
    if (y < height / 4) return top;
    if (y >= height * 3 / 4) return bottom;
    return x < width / 2 ? middleLeft : middleRight;
}

// Calls fill(colour, x, y, width, height) for each band of a screen, with
// y from the top: the same picture as colourAt, a rectangle at a time.
template <typename Fill>
void paintBands(int width, int height, Fill fill) {
    const int middleTop = height / 4;
    const int bottomTop = height * 3 / 4;
    fill(top, 0, 0, width, middleTop);
    fill(middleLeft, 0, middleTop, width / 2, bottomTop - middleTop);
    fill(middleRight, width / 2, middleTop, width - width / 2, bottomTop - middleTop);
    fill(bottom, 0, bottomTop, width, height - bottomTop);
}

// A second known picture, for screens whose parts must not pass for one
// another: square blocks of a fixed size in five colours, counted from the
// picture's top-left corner. A part of it shifted by a monitor's offset, or
// stretched, does not look like itself, which the four bands, stretched,
// would.
constexpr int blockSide = 96;
constexpr Rgb blockColours[] = {top, bottom, middleLeft, middleRight, {235, 235, 235}};

inline Rgb blockColourAt(int x, int y) {
    return blockColours[(x / blockSide + 3 * (y / blockSide)) % 5];
}

// Whether a pixel lies within `margin` pixels of a block's edge, where a
// drawn picture's filtering blends the colours.
inline bool nearBlockEdge(int x, int y, int margin) {
    const int across = x % blockSide;
    const int down = y % blockSide;
    return across < margin || across >= blockSide - margin || down < margin || down >= blockSide - margin;
}

// Calls fill(colour, x, y, width, height) for each block of a picture.
template <typename Fill>
void paintBlocks(int width, int height, Fill fill) {
    for (int y = 0; y < height; y += blockSide) {
        for (int x = 0; x < width; x += blockSide) fill(blockColourAt(x, y), x, y, blockSide, blockSide);
    }
}

// What lies at a fraction of the way across and up the picture, for points
// well inside the bands.
inline Rgb expectedAt(double across, double up) {
    if (up > 0.75) return top;
    if (up < 0.25) return bottom;
    return across < 0.5 ? middleLeft : middleRight;
}

struct Sample {
    double across;
    double up;
};
constexpr Sample samples[] = {{0.1, 0.1}, {0.9, 0.12}, {0.5, 0.9}, {0.2, 0.85},
                              {0.25, 0.5}, {0.1, 0.4}, {0.75, 0.5}, {0.9, 0.6}};

// Checks a picture of 4-byte RGBA pixels whose first row is the bottom one
// (a texture, a desktop map, or what glReadPixels gives) at the samples, and
// when asked that every alpha is 255.
inline void expectPicture(const uint8_t* rgba, int32_t width, int32_t height, const char* what,
                          bool everyAlphaOpaque) {
    for (const Sample& s : samples) {
        const auto column = static_cast<int32_t>(s.across * width);
        const auto row = static_cast<int32_t>(s.up * height);
        const uint8_t* p = rgba + (static_cast<size_t>(row) * width + column) * 4;
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), expectedAt(s.across, s.up))
            << what << " at column " << column << ", row " << row;
    }
    if (!everyAlphaOpaque) return;
    size_t opaque = 0;
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) opaque += rgba[i * 4 + 3] == 255;
    EXPECT_EQ(opaque, static_cast<size_t>(width) * height) << what << ": every alpha is 255";
}

}  // namespace knowndesktop
