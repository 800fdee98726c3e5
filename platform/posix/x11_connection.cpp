#include "platform/posix/x11_connection.h"

namespace {

// Closes the connection when the library is unloaded or the process ends.
struct Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display) XCloseDisplay(display);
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

}  // namespace

Display* platformDisplay() {
    if (!connection.display) connection.display = XOpenDisplay(nullptr);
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
    if (connection.display) XSync(connection.display, False);
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    trapActive = false;
    return errorSeen;
}
