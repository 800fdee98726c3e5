// A connection of the host's own to the X server, outside GLFW, tells of a
// lost display as GLFW's does: through windowSystemLost() (gl_window.h).
#pragma once

struct _XDisplay;

void watchForLostDisplay(struct _XDisplay* display);
