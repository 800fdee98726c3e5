// Window services from the X server: rectangles, moves, repaints and the
// desktop window, which is the root window of the default screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/posix/desktop_image.h"
#include "platform/posix/win32_stand_in.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_handles.h"

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Display* display = platformDisplay();
    const Window window = windowFromHandle(handle);
    if (!display || !rect || window == None) return FALSE;
    if (desktopFromPicture() && window == DefaultRootWindow(display)) return desktopPictureRect(rect);
    XWindowAttributes attributes;
    int left = 0;
    int top = 0;
    bool failed = false;
    {
        XErrorTrap trap(display);
        const Status described = XGetWindowAttributes(display, window, &attributes);
        Window child = None;
        failed = !described ||
                 !XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
        failed = trap.seen() || failed;
    }
    if (failed) return FALSE;
    // Screen coordinates count from the desktop area's corner, and the
    // desktop window is the area itself.
    const DesktopArea area = platformDesktopArea();
    const bool desktop = window == attributes.root;
    rect->left = desktop ? 0 : left - area.x;
    rect->top = desktop ? 0 : top - area.y;
    rect->right = rect->left + (desktop ? area.width : attributes.width);
    rect->bottom = rect->top + (desktop ? area.height : attributes.height);
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    Display* display = platformDisplay();
    const Window window = windowFromHandle(handle);
    if (!display || window == None) return FALSE;
    const DesktopArea area = platformDesktopArea();
    x += area.x;
    y += area.y;
    XErrorTrap trap(display);
    // X has no empty windows: a size of zero or less keeps the current size.
    if (width > 0 && height > 0) {
        XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    } else {
        XMoveWindow(display, window, x, y);
    }
    if (repaint) XClearArea(display, window, 0, 0, 0, 0, True);
    return trap.seen() ? FALSE : TRUE;
}

namespace {

// Mapping and unmapping a screen-sized window that paints nothing makes
// the server expose every window underneath: each gets its background
// erased and is asked to repaint.
void exposeWholeScreen(Display* display) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.backing_store = NotUseful;
    attributes.save_under = False;
    const Window cover = XCreateWindow(
        display, RootWindow(display, screen), 0, 0,
        static_cast<unsigned>(DisplayWidth(display, screen)),
        static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWBackingStore | CWSaveUnder,
        &attributes);
    XMapWindow(display, cover);
    XDestroyWindow(display, cover);
}

}  // namespace

BOOL InvalidateRect(HWND handle, LPCRECT rect, BOOL erase) {
    Display* display = platformDisplay();
    if (!display) return FALSE;
    XErrorTrap trap(display);
    const Window window = windowFromHandle(handle);
    if (window == None) {
        exposeWholeScreen(display);
    } else if (rect) {
        const int width = rect->right - rect->left;
        const int height = rect->bottom - rect->top;
        if (width > 0 && height > 0) {
            XClearArea(display, window, rect->left, rect->top, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), True);
        }
    } else {
        XClearArea(display, window, 0, 0, 0, 0, True);
    }
    (void)erase;  // X always repaints the background of an exposed area
    return trap.seen() ? FALSE : TRUE;
}

HWND GetDesktopWindow() {
    Display* display = platformDisplay();
    return display ? handleFromWindow(DefaultRootWindow(display)) : nullptr;
}
