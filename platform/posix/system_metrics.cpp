// The screen's measures from the window stand-ins of whichever room is
// linked: the virtual screen is the desktop window, as on one monitor.
#include "platform/posix/win32_stand_in.h"

int GetSystemMetrics(int index) {
    if (index != SM_CXVIRTUALSCREEN && index != SM_CYVIRTUALSCREEN) return 0;
    RECT desktop = {};
    if (!GetWindowRect(GetDesktopWindow(), &desktop)) return 0;
    return index == SM_CXVIRTUALSCREEN ? desktop.right : desktop.bottom;
}
