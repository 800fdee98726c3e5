// Memory contexts and device-independent bitmaps, with no window system:
// the half of GDI that every room shares.
#include "platform/posix/gdi_records.h"

#include <cstdlib>
#include <new>

#include "platform/posix/gdi_hooks.h"

namespace {

constexpr int defaultStretchMode = 1;
constexpr int32_t largestBitmapSide = 1 << 16;

// What a new memory context holds until a bitmap is selected into it.
HGDIOBJ__ stockBitmap = {1, 1, true, nullptr, 0};

// Contexts and bitmaps share this count; stockBitmap is static and not in it.
int liveRecords = 0;
bool failBitmaps = false;

void freeContext(HDC dc) {
    // Gives up the context's hold on its bitmap, which DeleteObject refuses to free while it is
    // selected.
    if (dc->bitmap && dc->bitmap != &stockBitmap) --dc->bitmap->selections;
    delete dc;
    --liveRecords;
}

// Reads one pixel of a picture's region as blue, green, red, 0.
class PictureReader {
public:
    PictureReader(const RgbPicture& source, int sourceLeft, int sourceTop)
        : picture(source), left(sourceLeft), top(sourceTop) {}

    // Bounds are not checked here; stretchFromPicture tests the region beforehand. With a picture
    // 10 wide, left 2 and top 1, pixel (3, 0) starts at byte (1 * 10 + 5) * 3 = 45.
    void read(int x, int y, uint8_t* out) const {
        const uint8_t* in = picture.rgb +
                            (static_cast<size_t>(top + y) * static_cast<size_t>(picture.width) +
                             static_cast<size_t>(left + x)) * 3u;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0;
    }

private:
    const RgbPicture& picture;
    int left;
    int top;
};

}  // namespace

HDC newGdiContext(unsigned long window, bool memory) {
    HDC dc = new (std::nothrow) HDC__{window, memory, memory ? &stockBitmap : nullptr,
                                      defaultStretchMode};
    if (dc) ++liveRecords;
    return dc;
}

// Null refuses the copy. Only SRCCOPY from a window's context into a memory one passes, and sizes
// must be positive, so mirroring by a negative size is refused. stockBitmap fails too, as it has
// no bits.
HGDIOBJ__* stretchTarget(HDC destination, int widthDest, int heightDest, HDC source, int widthSource,
                         int heightSource, DWORD rop) {
    if (!destination || !source || rop != SRCCOPY || !destination->memory || source->memory) {
        return nullptr;
    }
    HGDIOBJ__* bitmap = destination->bitmap;
    if (!bitmap || !bitmap->bits || widthDest <= 0 || heightDest <= 0 || widthSource <= 0 ||
        heightSource <= 0) {
        return nullptr;
    }
    return bitmap;
}

BOOL stretchFromPicture(HGDIOBJ__& bitmap, int xDest, int yDest, int widthDest, int heightDest,
                        int xSource, int ySource, int widthSource, int heightSource,
                        const RgbPicture* picture) {
    // Subtracting avoids the overflow that xSource + widthSource could have. In a picture 100
    // wide, xSource 80 leaves 20, so a width of 30 fails.
    if (!picture || xSource < 0 || ySource < 0 || widthSource > picture->width - xSource ||
        heightSource > picture->height - ySource) {
        return FALSE;
    }
    stretchOnto(bitmap, xDest, yDest, widthDest, heightDest, widthSource, heightSource,
                PictureReader(*picture, xSource, ySource));
    return TRUE;
}

int gdiLiveRecords() { return liveRecords; }
void gdiFailBitmapCreation(bool fail) { failBitmaps = fail; }

int ReleaseDC(HWND, HDC dc) {
    // Memory contexts are refused here; DeleteDC frees those.
    if (!dc || dc->memory) return 0;
    freeContext(dc);
    return 1;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    freeContext(dc);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    // Cleared before the checks, so that a failed call leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    if (!dc || !info || !bits || section || usage != DIB_RGB_COLORS || failBitmaps) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // A negative biHeight means that rows run from the top. The size uses the magnitude, and the
    // record keeps the sign as a flag.
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biWidth > largestBitmapSide || height <= 0 || height > largestBitmapSide) {
        return nullptr;
    }
    // At four bytes a pixel, rows need no padding: 640 by 480 takes 1,228,800 bytes. calloc leaves
    // them all zero.
    const size_t bytes = static_cast<size_t>(header.biWidth) * static_cast<size_t>(height) * 4u;
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!pixels) return nullptr;
    HBITMAP bitmap =
        new (std::nothrow) HGDIOBJ__{header.biWidth, height, header.biHeight > 0, pixels, 0};
    if (!bitmap) {
        std::free(pixels);
        return nullptr;
    }
    ++liveRecords;
    *bits = pixels;
    return bitmap;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object || !dc->memory) return nullptr;
    HGDIOBJ previous = dc->bitmap;
    // newGdiContext gives every memory context a bitmap, so previous is not null here. Selecting
    // the same bitmap again lowers and then raises its count, which leaves it unchanged.
    if (previous != &stockBitmap) --previous->selections;
    if (object != &stockBitmap) ++object->selections;
    dc->bitmap = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object) return FALSE;
    // stockBitmap has static storage and must not reach free or delete.
    if (object == &stockBitmap) return TRUE;
    if (object->selections > 0) return FALSE;  // still selected into a context
    std::free(object->bits);
    delete object;
    --liveRecords;
    return TRUE;
}

// Hands back the old mode so that the caller can restore it; 0 means there was no context.
int SetStretchBltMode(HDC dc, int mode) {
    if (!dc) return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}
