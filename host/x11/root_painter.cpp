/*
 * Converts 8-bit RGB rows to the screen's own pixel format and makes them the root window's
 * background. paintDesktop opens a connection and hands a picture drawn at the screen's size to
 * setRootBackground, which gets a pixmap from screenPixmap, installs it and frees it. A failure
 * comes back as None or false, with the message set where it was found.
 */
#include "host/x11/root_painter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <vector>

#include "host/host_system.h"
#include "host/x11/default_desktop.h"

namespace {

int lowestBit(unsigned long mask) {
    int shift = 0;
    // An empty mask has no bit to find: the first test ends the loop, which would otherwise spin
    // forever.
    while (mask && !(mask & 1ul)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One 8-bit channel placed in a visual's channel mask.
unsigned long placeChannel(uint8_t value, unsigned long mask) {
    const int shift = lowestBit(mask);
    const unsigned long span = mask >> shift;
    // Scales 0..255 to the channel's width, rounding down: 128 under mask 0xF800 has shift 11 and
    // span 31, so 15 << 11 = 0x7800, and 255 fills the mask.
    return ((static_cast<unsigned long>(value) * span / 255ul) << shift) & mask;
}

}  // namespace

bool paintDesktop(std::string& message) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        message = "no X display to paint on";
        return false;
    }
    const int screen = DefaultScreen(display);
    const bool painted = setRootBackground(
        display, drawDefaultDesktop(DisplayWidth(display, screen), DisplayHeight(display, screen)), message);
    XCloseDisplay(display);
    return painted;
}

unsigned long screenPixmap(Display* display, const std::vector<uint8_t>& rgb, std::string& message) {
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || depth < 15) {
        message = "the screen is not a true-colour screen";
        return None;
    }
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    // The pixel loop indexes rgb without further checks, so this exact match keeps it in bounds.
    if (rgb.size() != static_cast<size_t>(width) * height * 3u) {
        message = "the picture is not the screen's size";
        return None;
    }
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) {
        message = "cannot make an image for the screen";
        return None;
    }
    // Xlib worked out bytes_per_line, padding included, when given 0 for it. The buffer must come
    // from malloc because XDestroyImage frees it along with the image.
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        message = "out of memory";
        return None;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3u];
            XPutPixel(image, x, y,
                      placeChannel(p[0], visual->red_mask) | placeChannel(p[1], visual->green_mask) |
                          placeChannel(p[2], visual->blue_mask));
        }
    }
    const Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XDestroyImage(image);
    return pixmap;
}

bool setRootBackground(Display* display, const std::vector<uint8_t>& rgb, std::string& message) {
    const Pixmap pixmap = screenPixmap(display, rgb, message);
    if (pixmap == None) return false;
    const Window root = DefaultRootWindow(display);
    // The root keeps the picture as its background after the pixmap's name
    // is freed, so it outlives this connection.
    XSetWindowBackgroundPixmap(display, root, pixmap);
    // A new background shows only where the window is repainted, so the whole root is cleared to
    // it.
    XClearWindow(display, root);
    XFreePixmap(display, pixmap);
    // Waits until the server has handled the requests, as the caller may keep its connection open.
    XSync(display, False);
    return true;
}
