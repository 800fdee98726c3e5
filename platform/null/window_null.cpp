// Window services without a display. The desktop window is the picture
// handed over, from (0, 0) at its size; no other window exists, so moving
// or measuring one fails as it does on a window that was destroyed.
#include "platform/desktop_handoff.h"
#include "platform/null/null_desktop.h"

const RgbPicture* handedDesktopPicture() {
    const DesktopHandoff& handoff = desktopHandoff();
    return handoff.from == DesktopFrom::picture ? handoff.picture : nullptr;
}

HWND GetDesktopWindow() { return nullDesktopHandle(); }

BOOL GetWindowRect(HWND window, LPRECT rect) {
    const RgbPicture* picture = handedDesktopPicture();
    if (window != nullDesktopHandle() || !rect || !picture) return FALSE;
    *rect = RECT{0, 0, picture->width, picture->height};
    return TRUE;
}

// No window moves: the desktop is a picture, and there is no other.
BOOL MoveWindow(HWND, int, int, int, int, BOOL) { return FALSE; }

// A picture never needs repainting: the screen (null) and the desktop take
// the call; any other handle names no window.
BOOL InvalidateRect(HWND window, LPCRECT, BOOL) {
    return window == nullptr || window == nullDesktopHandle() ? TRUE : FALSE;
}
