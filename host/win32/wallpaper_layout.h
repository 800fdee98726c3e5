// Where Windows draws the desktop wallpaper, as the user's settings say:
// the style from the two registry strings, and the rectangles that copies
// of the picture fill. Plain arithmetic, no system calls, so that it is
// checked on its own.
#pragma once
#include <vector>

enum class WallpaperStyle { centre, tile, stretch, fit, fill, span };

// Right and bottom are one past the last pixel.
struct PixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// HKCU\Control Panel\Desktop's WallpaperStyle ("0", "2", "6", "10", "22")
// and TileWallpaper ("1" tiles a style of "0"); either may be missing (null).
WallpaperStyle wallpaperStyle(const char* style, const char* tile);

// The rectangles that copies of a picture of the given size fill within
// one area: a monitor, or for `span` the whole virtual screen. A copy may
// reach beyond the area, which clips it. Nothing for an empty picture.
void placeWallpaper(WallpaperStyle style, int pictureWidth, int pictureHeight, const PixelRect& area,
                    std::vector<PixelRect>& copies);
