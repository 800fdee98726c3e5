// GDI stand-ins over the X server: device contexts for windows, read with
// XGetImage. The memory contexts and bitmaps they are copied onto are the
// posix room's (gdi_records.h).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/posix/desktop_image.h"
#include "platform/posix/gdi_records.h"
#include "platform/posix/win32_stand_in.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_handles.h"

namespace {

bool windowExists(Display* display, Window window) {
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status described = XGetWindowAttributes(display, window, &attributes);
    return !trap.seen() && described;
}

HDC contextForWindow(Window window) {
    Display* display = platformDisplay();
    if (!display || window == None || !windowExists(display, window)) return nullptr;
    return newGdiContext(window, false);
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

}  // namespace

HDC GetWindowDC(HWND window) { return contextForWindow(windowFromHandle(window)); }

HDC GetDC(HWND window) {
    if (!window) {
        Display* display = platformDisplay();
        return display ? contextForWindow(DefaultRootWindow(display)) : nullptr;
    }
    return contextForWindow(windowFromHandle(window));
}

HDC CreateCompatibleDC(HDC) {
    // A memory context stands for the screen's pixel format; without a
    // screen there is nothing to be compatible with.
    if (!platformDisplay()) return nullptr;
    return newGdiContext(None, true);
}

BOOL StretchBlt(HDC destination, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, DWORD rop) {
    HGDIOBJ__* bitmap =
        stretchTarget(destination, widthDest, heightDest, source, widthSource, heightSource, rop);
    if (!bitmap) return FALSE;
    Display* display = platformDisplay();
    if (!display) return FALSE;

    if (desktopFromPicture() && source->window == DefaultRootWindow(display)) {
        return stretchFromPicture(*bitmap, xDest, yDest, widthDest, heightDest, xSource, ySource,
                                  widthSource, heightSource, desktopPicture());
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
