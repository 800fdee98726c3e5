// What a part of a Windows screen shows now, read through the screen's
// device context, and the loose colour match that a drawn, filtered
// picture allows.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win32_api.h"
#include "tests/support/known_desktop.h"

// Top row first, red, green, blue.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
};

// Screen coordinates, which are negative left of or above the primary monitor.
Shot takeShot(const RECT& area);

inline bool looksLike(const uint8_t* pixel, const knowndesktop::Rgb& colour) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - colour[c]) > 40) return false;
    }
    return true;
}
