// The saver daemon's image tool, run on a window and a pixmap of ours to
// draw the desktop picture the user's image settings choose. It is another
// program, which may hang, ignore SIGTERM, write garbage or start children
// of its own: it gets a short time, its output goes nowhere, and it and its
// process group are killed at the end, or by the kernel when we die.
#pragma once
#include <string>

// How long the tool has to draw. The daemon's own tools take a second or
// so; past this the window's best picture stays and the next source is read.
constexpr double imageToolSeconds = 2.0;

// True when the tool ran on the window and the pixmap and ended with
// status 0 within its time, before any stop. Never waits much longer than
// its time, whatever the tool does.
bool imageToolDrew(const std::string& tool, unsigned long window, unsigned long pixmap);
