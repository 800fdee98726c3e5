// Where the secure saver draws the wallpaper: each style of the user's
// settings read from the registry's two strings, and the rectangles its
// copies fill on a monitor, worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "host/win32/wallpaper_layout.h"

// Found by argument lookup, in the rectangle's own namespace.
bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

struct StyleCase {
    const char* style;
    const char* tile;
    WallpaperStyle expected;
};

const StyleCase styleCases[] = {
    {"0", "0", WallpaperStyle::centre}, {"0", "1", WallpaperStyle::tile},
    {nullptr, nullptr, WallpaperStyle::centre}, {"", "1", WallpaperStyle::tile},
    {"2", "0", WallpaperStyle::stretch}, {"2", "1", WallpaperStyle::stretch},
    {"6", nullptr, WallpaperStyle::fit}, {"10", "0", WallpaperStyle::fill},
    {"22", "0", WallpaperStyle::span}, {"7", "0", WallpaperStyle::fill},
};

TEST(WallpaperLayout, StyleFromTheRegistryStrings) {
    for (const StyleCase& c : styleCases) {
        SCOPED_TRACE(std::string(c.style ? c.style : "(none)") + "/" + (c.tile ? c.tile : "(none)"));
        EXPECT_EQ(wallpaperStyle(c.style, c.tile), c.expected);
    }
}

struct PlaceCase {
    const char* name;
    WallpaperStyle style;
    int width;
    int height;
    PixelRect area;
    std::vector<PixelRect> expected;
};

// A 400x300 picture on an 800x400 monitor, wider than the picture: fit
// leaves bars left and right, fill crops top and bottom. And on a monitor
// left of the primary one, whose coordinates are negative.
const PlaceCase placeCases[] = {
    {"stretch", WallpaperStyle::stretch, 400, 300, {0, 0, 800, 400}, {{0, 0, 800, 400}}},
    {"fit", WallpaperStyle::fit, 400, 300, {0, 0, 800, 400}, {{133, 0, 666, 400}}},
    {"fill", WallpaperStyle::fill, 400, 300, {0, 0, 800, 400}, {{0, -100, 800, 500}}},
    {"span", WallpaperStyle::span, 400, 300, {-800, 0, 800, 400}, {{-800, -400, 800, 800}}},
    {"centre", WallpaperStyle::centre, 400, 300, {0, 0, 800, 400}, {{200, 50, 600, 350}}},
    {"centre larger than the monitor", WallpaperStyle::centre, 400, 300, {0, 0, 200, 100},
     {{-100, -100, 300, 200}}},
    {"tile", WallpaperStyle::tile, 400, 300, {0, 0, 800, 400},
     {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}}},
    {"fit on a taller monitor", WallpaperStyle::fit, 400, 300, {0, 0, 300, 600}, {{0, 187, 300, 412}}},
    {"centre left of the primary", WallpaperStyle::centre, 400, 300, {-1280, 0, 0, 800},
     {{-840, 250, -440, 550}}},
    {"tile from the monitor's corner", WallpaperStyle::tile, 1024, 768, {-1280, 800, -480, 1400},
     {{-1280, 800, -256, 1568}}},
    {"an empty picture", WallpaperStyle::fill, 0, 300, {0, 0, 800, 400}, {}},
};

TEST(WallpaperLayout, CopiesOnAMonitor) {
    for (const PlaceCase& c : placeCases) {
        SCOPED_TRACE(c.name);
        std::vector<PixelRect> copies = {{1, 2, 3, 4}};
        placeWallpaper(c.style, c.width, c.height, c.area, copies);
        EXPECT_EQ(copies, c.expected);
    }
}

}  // namespace
