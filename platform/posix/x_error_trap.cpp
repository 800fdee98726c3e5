/*
 * Records X errors of the watched connection by swapping in a process-wide handler for the note's
 * lifetime; errors of other connections go to the handler it replaced.
 */
#include "host/x_errors.h"

namespace {

// One note at a time: Xlib's error handler is process-wide.
Display* noteDisplay = nullptr;
int (*outerHandler)(Display*, XErrorEvent*) = nullptr;
bool errorSeen = false;

int noteError(Display* display, XErrorEvent* event) {
    if (display == noteDisplay) {
        errorSeen = true;
        return 0;
    }
    return outerHandler ? outerHandler(display, event) : 0;
}

}  // namespace

XErrorNote::XErrorNote(Display* display) : watched(display) {
    noteDisplay = display;
    errorSeen = false;
    previous = XSetErrorHandler(noteError);
    outerHandler = previous;
}

XErrorNote::~XErrorNote() {
    // Errors arrive asynchronously, so those of requests still in flight must come in before the
    // old handler returns.
    XSync(watched, False);
    XSetErrorHandler(previous);
    noteDisplay = nullptr;
    outerHandler = nullptr;
}

bool XErrorNote::seen() {
    XSync(watched, False);
    return errorSeen;
}
