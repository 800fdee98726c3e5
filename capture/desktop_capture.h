// Moving the host window out of the way and grabbing the desktop into the
// background texture and the fire's desktop map.
#pragma once

// false: move the host window aside (and wait for the desktop to repaint);
// true: move it back to the top-left corner.
void MoveHostWindow(bool back);

// Grabs the desktop into desktopTexture and fireState->desktopMap. Needs the
// GL context current and fireState initialised. False when nothing was made.
bool GrabDesktop();
