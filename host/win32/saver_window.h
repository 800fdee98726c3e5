// The screen saver's windows: one over the whole virtual screen that input
// ends, or a preview filling the client area of another program's window
// and ending with it. Both are host windows, made hidden with their context
// current, and driven by the frame calls of gl_window.h.
#pragma once
#include "host/gl_window.h"
#include "host/saver_input.h"

// parent null: full screen, on top of everything, the pointer hidden over it.
bool openSaverWindow(HWND parent, HostWindow& out);
// Puts it on the screen: over the virtual screen and in the foreground, or
// over the parent's client area.
void showSaverWindow(HostWindow& window);
