// Where the desktop's pixels are on the X server: the root, or a pixmap
// that a saver daemon saved before it covered the screen (the host hands
// its id over); the desktop area then counts in the pixmap's coordinates.
#pragma once
#include <X11/Xlib.h>

#include "platform/desktop_handoff.h"

struct DesktopSource {
    Drawable drawable;  // None: no desktop picture
    int width;          // the drawable's size
    int height;
};

// The root, or the handed-over pixmap, with its size; a pixmap that does
// not exist, or no desktop at all, gives None.
DesktopSource desktopSource(Display* display, const DesktopHandoff& handoff);
