// The desktop picture for the window a saver daemon gives us: the one the
// daemon left, else the desktop's wallpaper, else white; one line on stderr
// says which.
#pragma once
#include <X11/Xlib.h>

// Takes the picture, shows it in the window at once (as the daemon's own
// hacks show theirs, until the fire's first frame replaces it) and hands it
// to the module's platform layer, before the module's first grab, which
// would read the daemon's cover. The window must be one that OpenGL can
// draw: the picture is made at its size. A pixmap of ours that holds it is
// made on the display, and lasts as long as the display's connection.
void takeDaemonPicture(Display* display, unsigned long window);
