// Placeholder until the desktop capture lands: no grab, window untouched.
#include "capture/desktop_capture.h"

void MoveHostWindow(bool) {}
bool GrabDesktop() { return false; }
