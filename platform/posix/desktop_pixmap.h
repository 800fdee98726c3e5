// The desktop taken from a pixmap that a saver daemon saved before it
// covered the screen: the host names the pixmap in the environment before
// the module first talks to the X server, and the desktop area then counts
// in the pixmap's coordinates instead of the root's.
#pragma once
#include <X11/Xlib.h>

// "0x1a00007" (the pixmap's id), or "none" for no desktop picture at all:
// every capture then fails and the fire burns a white background.
constexpr const char* desktopPixmapVariable = "PYRELUME_DESKTOP_PIXMAP";
constexpr const char* noDesktopPixmap = "none";

struct DesktopSource {
    Drawable drawable;  // None: no desktop picture
    int width;          // the drawable's size
    int height;
};

// The root, or the pixmap the environment names, with its size; a pixmap
// that does not exist or is malformed gives None.
DesktopSource desktopSource(Display* display);
