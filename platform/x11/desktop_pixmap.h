// The desktop taken from a pixmap that a saver daemon saved before it
// covered the screen: the host names the pixmap in the environment before
// the module first talks to the X server, and the desktop area then counts
// in the pixmap's coordinates instead of the root's.
#pragma once
#include <X11/Xlib.h>

#include "platform/desktop_handoff.h"

struct DesktopSource {
    Drawable drawable;  // None: no desktop picture
    int width;          // the drawable's size
    int height;
};

// The root, or the pixmap the environment names, with its size; a pixmap
// that does not exist or is malformed gives None.
DesktopSource desktopSource(Display* display);
