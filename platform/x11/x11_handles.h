// A window handle carries an X window id; 0 (None) is the null handle.
#pragma once
#include <cstdint>

#include <X11/Xlib.h>

#include "platform/posix/win32_stand_in.h"

inline Window windowFromHandle(HWND handle) {
    return static_cast<Window>(reinterpret_cast<uintptr_t>(handle));
}

inline HWND handleFromWindow(Window window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}
