// The virtual screen: the rectangle around every monitor, in screen
// coordinates, which are negative left of or above the primary monitor.
#pragma once
#include "platform/win32_api.h"

inline RECT virtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}
