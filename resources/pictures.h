// The module's bitmaps, drawn by our own code: the title picture, the glyph
// strip and the settings dialog's banner.
#pragma once

#include "resources/font_raster.h"
#include "resources/picture.h"

// "Pyrelume" in bold letters over flames; 256 colours.
Picture drawTitle(FontRaster& lettering);
// One cell per character code the host's font covers, white on black; 256 greys.
Picture drawGlyphStrip(FontRaster& glyphs);
// Fire rising over a stylised desktop, the name above it; 24-bit colour.
Picture drawBanner(FontRaster& lettering);
// The screen saver's icon: a flame on black, square, 24-bit colour.
Picture drawIcon(int size);
