// GDI without a display: the desktop window's context reads the picture
// handed over; there is no other window to read. Memory contexts and
// bitmaps are the posix room's (gdi_records.h) and need no screen.
#include "platform/null/null_desktop.h"
#include "platform/posix/gdi_records.h"

HDC GetWindowDC(HWND window) {
    if (window != nullDesktopHandle() || !handedDesktopPicture()) return nullptr;
    return newGdiContext(nullDesktopWindow, false);
}

// The screen's context is the desktop's.
HDC GetDC(HWND window) { return GetWindowDC(window ? window : nullDesktopHandle()); }

HDC CreateCompatibleDC(HDC) { return newGdiContext(0, true); }

BOOL StretchBlt(HDC destination, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, DWORD rop) {
    HGDIOBJ__* bitmap =
        stretchTarget(destination, widthDest, heightDest, source, widthSource, heightSource, rop);
    if (!bitmap || source->window != nullDesktopWindow) return FALSE;
    return stretchFromPicture(*bitmap, xDest, yDest, widthDest, heightDest, xSource, ySource,
                              widthSource, heightSource, handedDesktopPicture());
}
