// The size and depth of a window or a pixmap, as the X server tells them;
// the caller traps the error of a drawable that does not exist.
#pragma once
#include <X11/Xlib.h>

struct DrawableSize {
    int width;
    int height;
    unsigned depth;
};

inline bool drawableSize(Display* display, Drawable drawable, DrawableSize& size) {
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth)) return false;
    size = DrawableSize{static_cast<int>(width), static_cast<int>(height), depth};
    return true;
}
