#include "platform/x11/x11_connection.h"

#include <cstdlib>

#include "platform/x11/desktop_pixmap.h"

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
DesktopArea area = {0, 0, 0, 0};
Drawable desktop = None;
// A broken connection must not end the process from inside a module call:
// Xlib exits unless this returns. Every later call finds no display and
// fails like any other platform call without a screen.
void keepRunning(Display*, void*) { connection.lost = true; }

DesktopArea areaInForce(const DesktopSource& source) {
    DesktopArea named = {};
    if (parseDesktopArea(std::getenv(desktopAreaVariable), named) &&
        desktopAreaFits(named, source.width, source.height)) {
        return named;
    }
    return DesktopArea{0, 0, source.width, source.height};
}

}  // namespace

Display* platformDisplay() {
    if (connection.lost) return nullptr;
    if (!connection.display) {
        connection.display = XOpenDisplay(nullptr);
        if (connection.display) {
            XSetIOErrorExitHandler(connection.display, keepRunning, nullptr);
            const DesktopSource source = desktopSource(connection.display);
            desktop = source.drawable;
            area = areaInForce(source);
        }
    }
    return connection.display;
}

DesktopArea platformDesktopArea() {
    platformDisplay();
    return area;
}

Drawable platformDesktopDrawable() {
    platformDisplay();
    return desktop;
}
