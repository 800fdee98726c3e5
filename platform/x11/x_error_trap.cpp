/*
 * Keeps nested traps as a stack linked through `outer`, sharing one handler that marks the
 * innermost trap watching the failing connection. Traps must end in reverse order of creation, as
 * scoped locals do.
 */
#include "platform/x11/x_error_trap.h"

namespace {

// The innermost trap: Xlib's error handler is process-wide.
XErrorTrap* innermost = nullptr;

}  // namespace

int XErrorTrap::note(Display* display, XErrorEvent* event) {
    XErrorTrap* outermost = nullptr;
    for (XErrorTrap* trap = innermost; trap; trap = trap->outer) {
        if (trap->watched == display) {
            trap->errorSeen = true;
            return 0;
        }
        outermost = trap;
    }
    // A nested trap usually saved note itself as `previous`, and calling that would recurse; the
    // outermost one holds the handler from before the stack.
    return outermost && outermost->previous ? outermost->previous(display, event) : 0;
}

XErrorTrap::XErrorTrap(Display* display) : watched(display), outer(innermost) {
    previous = XSetErrorHandler(note);
    innermost = this;
}

XErrorTrap::~XErrorTrap() {
    seen();
    XSetErrorHandler(previous);
    innermost = outer;
}

bool XErrorTrap::seen() {
    if (watched) XSync(watched, False);
    return errorSeen;
}
