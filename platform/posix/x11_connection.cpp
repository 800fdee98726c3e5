#include "platform/posix/x11_connection.h"

namespace {

// Closes the connection when the library is unloaded or the process ends.
struct Connection {
    Display* display = nullptr;
    bool lost = false;
    ~Connection() {
        if (display && !lost) XCloseDisplay(display);
    }
};

Connection connection;
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;
bool trapActive = false;
bool errorSeen = false;

int trapErrors(Display* display, XErrorEvent* event) {
    if (display == connection.display) {
        errorSeen = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// A broken connection must not end the process from inside a module call:
// Xlib exits unless this returns. Every later call finds no display and
// fails like any other platform call without a screen.
void keepRunning(Display*, void*) { connection.lost = true; }

}  // namespace

Display* platformDisplay() {
    if (connection.lost) return nullptr;
    if (!connection.display) {
        connection.display = XOpenDisplay(nullptr);
        if (connection.display) XSetIOErrorExitHandler(connection.display, keepRunning, nullptr);
    }
    return connection.display;
}

void beginXErrorTrap() {
    if (trapActive) return;
    errorSeen = false;
    previousHandler = XSetErrorHandler(trapErrors);
    trapActive = true;
}

bool endXErrorTrap() {
    if (!trapActive) return false;
    if (connection.display && !connection.lost) XSync(connection.display, False);
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    trapActive = false;
    return errorSeen;
}
