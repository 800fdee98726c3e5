/*
 * Turns text into coverage values by loading one glyph at a time from a FreeType face. A font must
 * be opened and given a pixel size before text is measured or drawn. Both passes move a pen by
 * whole-pixel advances, so a caller can centre text by measuring it first.
 */
#include "resources/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace {

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

FontRaster::~FontRaster() {
    // The face goes first: ending the library also frees its faces, and the handle would then
    // dangle.
    if (face) FT_Done_Face(asFace(face));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool FontRaster::open(const std::string& path) {
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) {
        std::fprintf(stderr, "cannot start FreeType\n");
        return false;
    }
    // Stored before the face is tried, so the destructor frees the library even when the font
    // can't be read.
    library = freetype;
    FT_Face opened = nullptr;
    if (FT_New_Face(freetype, path.c_str(), 0, &opened) != 0) {
        std::fprintf(stderr, "cannot read the font %s\n", path.c_str());
        return false;
    }
    face = opened;
    return true;
}

void FontRaster::setPixelSize(int pixels) {
    FT_Set_Pixel_Sizes(asFace(face), 0, static_cast<FT_UInt>(pixels));
}

int FontRaster::measure(const std::string& text) {
    int advance = 0;
    for (const char code : text) {
        if (FT_Load_Char(asFace(face), static_cast<unsigned char>(code), FT_LOAD_DEFAULT) != 0)
            continue;
        // Advances are in 64ths of a pixel: 857 >> 6 gives 13.
        advance += static_cast<int>(asFace(face)->glyph->advance.x >> 6);
    }
    return advance;
}

void FontRaster::draw(CoverageMask& mask, int x, int baseline, const std::string& text,
                      int clipLeft, int clipRight) {
    int pen = x;
    for (const char code : text) {
        if (FT_Load_Char(asFace(face), static_cast<unsigned char>(code), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = asFace(face)->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = pen + glyph->bitmap_left;
        // `bitmap_top` counts upwards from the baseline while rows count downwards: baseline 24
        // and top 17 start at row 7.
        const int top = baseline - glyph->bitmap_top;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int y = top + row;
            if (y < 0 || y >= mask.height) continue;
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                const int at = left + column;
                if (at < std::max(clipLeft, 0) || at >= std::min(clipRight, mask.width)) continue;
                uint8_t& cell =
                    mask.values[static_cast<size_t>(y) * static_cast<size_t>(mask.width) +
                                static_cast<size_t>(at)];
                cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + column]);
            }
        }
        pen += static_cast<int>(glyph->advance.x >> 6);
    }
}
