/*
 * Turns a desktop handoff into a drawable and its size, asking the server only when a pixmap was
 * handed over.
 */
#include "platform/x11/desktop_pixmap.h"

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_geometry.h"

namespace {

// X resource ids have their top three bits clear.
constexpr unsigned long largestId = 0x1fffffff;

}  // namespace

DesktopSource desktopSource(Display* display, const DesktopHandoff& handoff) {
    const int screen = DefaultScreen(display);
    const DesktopSource none = {None, 0, 0};
    switch (handoff.from) {
    case DesktopFrom::nothing:
        return none;
    case DesktopFrom::drawable: {
        // Ids that can't name a resource are turned away before any request is sent.
        if (handoff.drawable == 0 || handoff.drawable > largestId) return none;
        DrawableSize size = {};
        XErrorTrap trap(display);
        const bool known = drawableSize(display, handoff.drawable, size);
        // A pixmap that has vanished raises an error that the trap absorbs, so the caller gets
        // None and the process goes on.
        if (trap.seen() || !known) return none;
        return DesktopSource{handoff.drawable, size.width, size.height};
    }
    case DesktopFrom::screen:
    case DesktopFrom::picture:
        break;
    }
    return DesktopSource{DefaultRootWindow(display), DisplayWidth(display, screen), DisplayHeight(display, screen)};
}
