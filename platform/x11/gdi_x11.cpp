// GDI stand-ins over the X server: device contexts for windows (read with
// XGetImage) and memory contexts holding 32-bit device-independent bitmaps.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/posix/desktop_image.h"
#include "platform/x11/gdi_hooks.h"
#include "platform/posix/win32_stand_in.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_handles.h"

// A bitmap: 32 bits a pixel, blue, green, red, reserved; rows bottom-up
// when the height it was made with is positive.
struct HGDIOBJ__ {
    int32_t width;
    int32_t height;
    bool bottomUp;
    uint8_t* bits;
    int selections;
};

// A window's context knows its window; a memory context its bitmap.
struct HDC__ {
    Window window;
    bool memory;
    HBITMAP bitmap;
    int stretchMode;
};

namespace {

constexpr int defaultStretchMode = 1;
constexpr int32_t largestBitmapSide = 1 << 16;

// What a new memory context holds until a bitmap is selected into it.
HGDIOBJ__ stockBitmap = {1, 1, true, nullptr, 0};

int liveRecords = 0;
bool failBitmaps = false;

HDC newContext(Window window, bool memory) {
    HDC dc = new (std::nothrow) HDC__{window, memory, memory ? &stockBitmap : nullptr,
                                      defaultStretchMode};
    if (dc) ++liveRecords;
    return dc;
}

void freeContext(HDC dc) {
    if (dc->bitmap && dc->bitmap != &stockBitmap) --dc->bitmap->selections;
    delete dc;
    --liveRecords;
}

bool windowExists(Display* display, Window window) {
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status described = XGetWindowAttributes(display, window, &attributes);
    return !trap.seen() && described;
}

HDC contextForWindow(Window window) {
    Display* display = platformDisplay();
    if (!display || window == None || !windowExists(display, window)) return nullptr;
    return newContext(window, false);
}

// Where one colour channel sits in a pixel value, for visuals that are not
// the usual 8-bit-per-channel little-endian layout.
struct ChannelField {
    int shift;
    int bits;
};

ChannelField fieldOf(unsigned long mask) {
    ChannelField field = {0, 0};
    if (!mask) return field;
    while (!(mask & 1ul)) {
        mask >>= 1;
        ++field.shift;
    }
    while (mask & 1ul) {
        mask >>= 1;
        ++field.bits;
    }
    return field;
}

BYTE channelValue(unsigned long pixel, ChannelField field) {
    if (field.bits == 0) return 0;
    const unsigned long value = (pixel >> field.shift) & ((1ul << field.bits) - 1ul);
    if (field.bits >= 8) return static_cast<BYTE>(value >> (field.bits - 8));
    return static_cast<BYTE>(value * 255ul / ((1ul << field.bits) - 1ul));
}

// Reads one pixel of the grabbed image as blue, green, red, 0.
class ImageReader {
public:
    explicit ImageReader(XImage* source)
        : image(source),
          red(fieldOf(source->red_mask)),
          green(fieldOf(source->green_mask)),
          blue(fieldOf(source->blue_mask)),
          direct(source->bits_per_pixel == 32 && source->byte_order == LSBFirst &&
                 source->red_mask == 0xff0000ul && source->green_mask == 0xff00ul &&
                 source->blue_mask == 0xfful) {}

    void read(int x, int y, uint8_t* out) const {
        if (direct) {
            const uint8_t* in = reinterpret_cast<const uint8_t*>(image->data) +
                                static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line) +
                                static_cast<size_t>(x) * 4u;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        } else {
            const unsigned long pixel = XGetPixel(image, x, y);
            out[0] = channelValue(pixel, blue);
            out[1] = channelValue(pixel, green);
            out[2] = channelValue(pixel, red);
        }
        out[3] = 0;
    }

private:
    XImage* image;
    ChannelField red;
    ChannelField green;
    ChannelField blue;
    bool direct;
};

// Reads one pixel of a picture file's region as blue, green, red, 0.
class PictureReader {
public:
    PictureReader(const RgbPicture& source, int sourceLeft, int sourceTop)
        : picture(source), left(sourceLeft), top(sourceTop) {}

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

// The source index of destination index i when n source items stretch or
// squeeze onto m: the nearest one, so items are repeated or dropped, never
// blended.
int nearestSource(int i, int m, int n) {
    return static_cast<int>((static_cast<int64_t>(2 * i + 1) * n) / (2 * static_cast<int64_t>(m)));
}

// Stretches a source of widthSource by heightSource pixels, read through
// the reader, onto the bitmap's rectangle; what falls outside it is dropped.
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

// The desktop read from its picture: a region outside the picture fails,
// as it does on the screen.
BOOL stretchFromPicture(HGDIOBJ__& bitmap, int xDest, int yDest, int widthDest, int heightDest,
                        int xSource, int ySource, int widthSource, int heightSource) {
    const RgbPicture* picture = desktopPicture();
    if (!picture || xSource < 0 || ySource < 0 || widthSource > picture->width - xSource ||
        heightSource > picture->height - ySource) {
        return FALSE;
    }
    stretchOnto(bitmap, xDest, yDest, widthDest, heightDest, widthSource, heightSource,
                PictureReader(*picture, xSource, ySource));
    return TRUE;
}

}  // namespace

int gdiLiveRecords() { return liveRecords; }
void gdiFailBitmapCreation(bool fail) { failBitmaps = fail; }

HDC GetWindowDC(HWND window) { return contextForWindow(windowFromHandle(window)); }

HDC GetDC(HWND window) {
    if (!window) {
        Display* display = platformDisplay();
        return display ? contextForWindow(DefaultRootWindow(display)) : nullptr;
    }
    return contextForWindow(windowFromHandle(window));
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc || dc->memory) return 0;
    freeContext(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    // A memory context stands for the screen's pixel format; without a
    // screen there is nothing to be compatible with.
    if (!platformDisplay()) return nullptr;
    return newContext(None, true);
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    freeContext(dc);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    if (bits) *bits = nullptr;
    if (!dc || !info || !bits || section || usage != DIB_RGB_COLORS || failBitmaps) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biWidth > largestBitmapSide || height <= 0 || height > largestBitmapSide) {
        return nullptr;
    }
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
    if (previous != &stockBitmap) --previous->selections;
    if (object != &stockBitmap) ++object->selections;
    dc->bitmap = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object) return FALSE;
    if (object == &stockBitmap) return TRUE;
    if (object->selections > 0) return FALSE;  // still selected into a context
    std::free(object->bits);
    delete object;
    --liveRecords;
    return TRUE;
}

int SetStretchBltMode(HDC dc, int mode) {
    if (!dc) return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

BOOL StretchBlt(HDC destination, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, DWORD rop) {
    if (!destination || !source || rop != SRCCOPY || !destination->memory || source->memory) {
        return FALSE;
    }
    HGDIOBJ__* bitmap = destination->bitmap;
    if (!bitmap || !bitmap->bits || widthDest <= 0 || heightDest <= 0 || widthSource <= 0 ||
        heightSource <= 0) {
        return FALSE;
    }
    Display* display = platformDisplay();
    if (!display) return FALSE;

    if (desktopFromPicture() && source->window == DefaultRootWindow(display)) {
        return stretchFromPicture(*bitmap, xDest, yDest, widthDest, heightDest, xSource, ySource,
                                  widthSource, heightSource);
    }
    // The desktop window's picture is the desktop area's part of the root,
    // or of the pixmap that holds the desktop.
    Drawable read = source->window;
    if (read == DefaultRootWindow(display)) {
        read = platformDesktopDrawable();
        if (read == None) return FALSE;
        const DesktopArea area = platformDesktopArea();
        xSource += area.x;
        ySource += area.y;
    }
    XImage* image = nullptr;
    bool failed = false;
    {
        XErrorTrap trap(display);
        image = XGetImage(display, read, xSource, ySource, static_cast<unsigned>(widthSource),
                          static_cast<unsigned>(heightSource), AllPlanes, ZPixmap);
        failed = trap.seen();
    }
    if (failed || !image) {
        if (image) XDestroyImage(image);
        return FALSE;
    }
    // A pixmap has no visual, so its image comes without channel masks: its
    // pixels are laid out as the screen's own.
    if (!image->red_mask && !image->green_mask && !image->blue_mask) {
        const Visual* visual = DefaultVisual(display, DefaultScreen(display));
        image->red_mask = visual->red_mask;
        image->green_mask = visual->green_mask;
        image->blue_mask = visual->blue_mask;
    }
    stretchOnto(*bitmap, xDest, yDest, widthDest, heightDest, widthSource, heightSource,
                ImageReader(image));
    XDestroyImage(image);
    return TRUE;
}
