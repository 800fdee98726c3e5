// Moving the host window out of the way and grabbing the desktop into the
// background texture and the fire's desktop map.
#pragma once

// false: move the host window aside (and wait for the desktop to repaint);
// true: move it back to where it was before it went aside (the top-left
// corner for a window that never did).
void MoveHostWindow(bool back);

// Grabs the desktop into desktopTexture and fireState->desktopMap: the
// desktop window's rectangle, or, for a host window that reached beyond it
// before it went aside, the part of the screen that window covered. Needs the
// GL context current and fireState initialised. False when nothing was made.
bool GrabDesktop();
