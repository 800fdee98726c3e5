#include "host/win32/wallpaper_layout.h"

#include <cstdlib>
#include <cstring>

namespace {

// The picture scaled by the smaller (fit) or larger (fill) of the two
// ratios, centred on the area; sizes in 64 bits, as a picture and a screen
// multiplied may outgrow 32.
PixelRect scaledAndCentred(int width, int height, const PixelRect& area, bool cover) {
    const long long areaWidth = area.right - area.left;
    const long long areaHeight = area.bottom - area.top;
    // width / height against areaWidth / areaHeight, without division.
    const bool widthLimits = areaWidth * height <= areaHeight * width;
    long long drawnWidth = areaWidth;
    long long drawnHeight = areaHeight;
    if (widthLimits != cover) {
        drawnHeight = areaWidth * height / width;
    } else {
        drawnWidth = areaHeight * width / height;
    }
    const int left = area.left + static_cast<int>((areaWidth - drawnWidth) / 2);
    const int top = area.top + static_cast<int>((areaHeight - drawnHeight) / 2);
    return {left, top, left + static_cast<int>(drawnWidth), top + static_cast<int>(drawnHeight)};
}

}  // namespace

WallpaperStyle wallpaperStyle(const char* style, const char* tile) {
    const long value = style && *style ? std::strtol(style, nullptr, 10) : 0;
    switch (value) {
        case 0: return tile && std::strcmp(tile, "1") == 0 ? WallpaperStyle::tile : WallpaperStyle::centre;
        case 2: return WallpaperStyle::stretch;
        case 6: return WallpaperStyle::fit;
        case 22: return WallpaperStyle::span;
        default: return WallpaperStyle::fill;  // 10, and what Windows itself starts with
    }
}

void placeWallpaper(WallpaperStyle style, int width, int height, const PixelRect& area,
                    std::vector<PixelRect>& copies) {
    copies.clear();
    if (width <= 0 || height <= 0 || area.right <= area.left || area.bottom <= area.top) return;
    switch (style) {
        case WallpaperStyle::stretch:
            copies.push_back(area);
            return;
        case WallpaperStyle::fit:
            copies.push_back(scaledAndCentred(width, height, area, false));
            return;
        case WallpaperStyle::fill:
        case WallpaperStyle::span:
            copies.push_back(scaledAndCentred(width, height, area, true));
            return;
        case WallpaperStyle::centre: {
            const int left = area.left + (area.right - area.left - width) / 2;
            const int top = area.top + (area.bottom - area.top - height) / 2;
            copies.push_back({left, top, left + width, top + height});
            return;
        }
        case WallpaperStyle::tile:
            // From the area's top-left corner, as on a single screen.
            for (int top = area.top; top < area.bottom; top += height) {
                for (int left = area.left; left < area.right; left += width) {
                    copies.push_back({left, top, left + width, top + height});
                }
            }
            return;
    }
}
