// The side of the desktop texture for one side of the desktop: the smallest
// power of two not below it, limited to the largest texture OpenGL takes.
#pragma once
#include <cmath>
#include <cstdint>

// 0 when there is nothing to grab (a side of 0 or less) or no texture can be
// made (a largest size of 0 or less): such a capture fails.
inline int32_t DesktopTextureSide(int32_t sourceSide, int32_t maxTextureSize) {
    if (sourceSide <= 0 || maxTextureSize <= 0) return 0;
    int32_t shift =
        static_cast<int32_t>(std::ceil(std::log(static_cast<double>(sourceSide)) / std::log(2.0)));
    // The quotient of logarithms can land a hair above a whole number (it
    // does for 2^29), so step back while the smaller power still holds the
    // side; and never shift into the sign bit.
    if (shift > 30) shift = 30;
    while (shift > 0 && (int32_t{1} << (shift - 1)) >= sourceSide) --shift;
    const int32_t side = int32_t{1} << shift;
    return side > maxTextureSize ? maxTextureSize : side;
}
