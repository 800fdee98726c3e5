// The module's bitmaps: ids, files, sizes and formats. The dialog template
// has its own table in settings/dialog_template.h.
#pragma once

#include "module/font_cells.h"
#include "settings/dialog_template.h"

struct BitmapResource {
    int id;
    const char* file;  // as the generator names it beside the resource script
    int width;
    int height;
    int bitsPerPixel;  // 8 with a 256-colour palette, or 24
};

constexpr int glyphCellSize = 32;
constexpr int glyphStripWidth = fontValueCount * glyphCellSize;

// A title picture and a strip of glyph cells for the codes the host's font
// covers; the module's code never loads either.
constexpr BitmapResource titleBitmap{102, "title.bmp", 256, 128, 8};
constexpr BitmapResource glyphStripBitmap{103, "glyphs.bmp", glyphStripWidth, glyphCellSize, 8};
// The settings dialog's banner picture.
constexpr BitmapResource bannerBitmap{bannerBitmapId, "banner.bmp", 270, 300, 24};

constexpr BitmapResource bitmapResources[] = {titleBitmap, glyphStripBitmap, bannerBitmap};

// The source that carries the bitmaps the module's code loads into the
// Linux module (the banner), written beside the resource script.
constexpr const char* embeddedBitmapsFile = "module_bitmaps.cpp";
