// A known picture as the X root's background, and the screen read back at
// single points, for checks of what a capture grabbed and a host showed.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>

using Rgb = std::array<int, 3>;

class RootPicture {
public:
    RootPicture() = default;
    ~RootPicture() {
        if (display) XCloseDisplay(display);
    }
    RootPicture(const RootPicture&) = delete;
    RootPicture& operator=(const RootPicture&) = delete;

    // The connection stays open for the whole test, so the server never
    // resets and drops the picture.
    bool open() {
        if (!display) display = XOpenDisplay(nullptr);
        if (!display) return false;
        const int screen = DefaultScreen(display);
        width = DisplayWidth(display, screen);
        height = DisplayHeight(display, screen);
        return true;
    }

    // Paints colourAt(x, y) at every pixel of the root's background.
    template <typename ColourAt>
    bool paint(ColourAt colourAt) {
        if (!open()) return false;
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        const unsigned depth = static_cast<unsigned>(DefaultDepth(display, screen));
        XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image) return false;
        image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) XPutPixel(image, x, y, pixelValue(visual, colourAt(x, y)));
        }
        const Window root = RootWindow(display, screen);
        const Pixmap picture = XCreatePixmap(display, root, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), depth);
        GC gc = XCreateGC(display, picture, 0, nullptr);
        XPutImage(display, picture, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        XSetWindowBackgroundPixmap(display, root, picture);
        XClearWindow(display, root);
        XFreeGC(display, gc);
        XFreePixmap(display, picture);
        XDestroyImage(image);
        XSync(display, False);
        return true;
    }

    // What the screen shows at a root point, windows included.
    Rgb screenAt(int x, int y) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return Rgb{-1, -1, -1};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        const Rgb colour = {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                            channel(pixel, image->blue_mask)};
        XDestroyImage(image);
        return colour;
    }

    static unsigned long pixelValue(Visual* visual, const Rgb& colour) {
        return place(colour[0], visual->red_mask) | place(colour[1], visual->green_mask) |
               place(colour[2], visual->blue_mask);
    }

    Display* display = nullptr;
    int width = 0;
    int height = 0;

private:
    static int shiftOf(unsigned long mask) {
        int shift = 0;
        while (mask && !((mask >> shift) & 1ul)) ++shift;
        return shift;
    }
    static unsigned long place(int value, unsigned long mask) {
        const int shift = shiftOf(mask);
        return ((static_cast<unsigned long>(value) * (mask >> shift) / 255ul) << shift) & mask;
    }
    static int channel(unsigned long pixel, unsigned long mask) {
        const int shift = shiftOf(mask);
        const unsigned long span = mask >> shift;
        return span ? static_cast<int>(((pixel & mask) >> shift) * 255ul / span) : 0;
    }
};

// Square blocks, each of its own colour, so that any part of the picture
// tells where on the root it came from.
struct BlockPicture {
    int side;
    Rgb operator()(int x, int y) const {
        const int column = x / side;
        const int row = y / side;
        return Rgb{(40 + column * 37) % 256, (60 + row * 53) % 256, (90 + (column + row) * 29) % 256};
    }
};
