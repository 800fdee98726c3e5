// The platform layer's own connection to the X server.
//
// The window and GDI stand-ins talk to the X server over a connection of
// their own, opened on first use and kept until the library is unloaded, so
// they never disturb the host's connection. Every request they make is
// wrapped in an XErrorTrap: an X error (a window that vanished, a grab
// outside the screen) makes that one call fail instead of ending the process.
#pragma once
#include <X11/Xlib.h>

#include "platform/desktop_handoff.h"
#include "platform/x11/x_error_trap.h"

// Null when no X server answers (no DISPLAY, server gone).
Display* platformDisplay();

// The part of the desktop drawable that is the desktop, in its coordinates:
// the handed-over area when it lies inside the drawable, the whole drawable
// otherwise. Worked out again after each handoff.
DesktopArea platformDesktopArea();

// What holds the desktop's pixels: the root, or the handed-over pixmap;
// None when there is no desktop picture.
Drawable platformDesktopDrawable();
