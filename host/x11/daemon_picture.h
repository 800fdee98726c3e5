// The desktop picture that a saver daemon left for the window it gives us.
#pragma once

// Takes the picture, shows it in the window at once and names it to the
// module's platform layer, before the module's first grab (which would read
// the daemon's cover). The window must be one that OpenGL can draw: the
// picture is made at its size.
void takeDaemonPicture(unsigned long window);
