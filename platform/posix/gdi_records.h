// The records behind device-context and bitmap handles, shared by every
// room that stands in for GDI: memory contexts holding 32-bit
// device-independent bitmaps, and the nearest-pixel stretch onto them. A
// room adds the contexts of its windows and the reading of its desktop.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/posix/picture/picture_file.h"
#include "platform/posix/win32_stand_in.h"

// A bitmap: 32 bits a pixel, blue, green, red, reserved; rows bottom-up
// when the height it was made with is positive.
struct HGDIOBJ__ {
    int32_t width;
    int32_t height;
    bool bottomUp;
    uint8_t* bits;
    int selections;
};

// A window's context knows its window (the system's id, 0 for none); a
// memory context its bitmap.
struct HDC__ {
    unsigned long window;
    bool memory;
    HBITMAP bitmap;
    int stretchMode;
};

// A new context: a window's, or a memory one holding the stock bitmap;
// null when memory runs out.
HDC newGdiContext(unsigned long window, bool memory);

// The bitmap a StretchBlt from a window's context onto a memory one
// writes; null when the call is one that GDI refuses (another raster
// operation, empty sizes, no bits).
HGDIOBJ__* stretchTarget(HDC destination, int widthDest, int heightDest, HDC source, int widthSource,
                         int heightSource, DWORD rop);

// The source index of destination index i when n source items stretch or
// squeeze onto m: the nearest one, so items are repeated or dropped, never
// blended.
inline int nearestSource(int i, int m, int n) {
    return static_cast<int>((static_cast<int64_t>(2 * i + 1) * n) / (2 * static_cast<int64_t>(m)));
}

// Stretches a source of widthSource by heightSource pixels, read through
// the reader (read(x, y, out) writes blue, green, red, 0), onto the
// bitmap's rectangle; what falls outside it is dropped.
template <typename Reader>
void stretchOnto(HGDIOBJ__& bitmap, int xDest, int yDest, int widthDest, int heightDest,
                 int widthSource, int heightSource, const Reader& reader) {
    for (int row = 0; row < heightDest; ++row) {
        const int y = yDest + row;  // from the top, as GDI counts
        if (y < 0 || y >= bitmap.height) continue;
        const int memoryRow = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        uint8_t* line = bitmap.bits + static_cast<size_t>(memoryRow) * bitmap.width * 4u;
        const int sourceRow = nearestSource(row, heightDest, heightSource);
        for (int column = 0; column < widthDest; ++column) {
            const int x = xDest + column;
            if (x < 0 || x >= bitmap.width) continue;
            reader.read(nearestSource(column, widthDest, widthSource), sourceRow,
                        line + static_cast<size_t>(x) * 4u);
        }
    }
}

// The desktop read from a picture standing for it: a region outside the
// picture fails, as it does on a screen; so does a missing picture.
BOOL stretchFromPicture(HGDIOBJ__& bitmap, int xDest, int yDest, int widthDest, int heightDest,
                        int xSource, int ySource, int widthSource, int heightSource,
                        const RgbPicture* picture);
