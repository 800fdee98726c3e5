// The handoff of this run to the module's platform layer, as the host last
// made it: planned before the module loads, then amended where a saver
// daemon's picture replaces the screen.
#pragma once
#include "platform/desktop_handoff.h"

// The desktop is the drawable's area (the daemon's picture), or nothing at
// all; the run's settings stay as they were handed over.
void handOverDaemonDesktop(DesktopFrom from, unsigned long drawable, const DesktopArea& area);
