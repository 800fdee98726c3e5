#include "platform/x11/x11_connection.h"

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
// The desktop as last handed over, worked out once per handoff.
struct Desktop {
    unsigned generation = 0;
    DesktopArea area = {0, 0, 0, 0};
    Drawable drawable = None;
};
Desktop desktop;
// A broken connection must not end the process from inside a module call:
// Xlib exits unless this returns. Every later call finds no display and
// fails like any other platform call without a screen.
void keepRunning(Display*, void*) { connection.lost = true; }

DesktopArea areaInForce(const DesktopHandoff& handoff, const DesktopSource& source) {
    if (handoff.hasArea && desktopAreaFits(handoff.area, source.width, source.height)) return handoff.area;
    return DesktopArea{0, 0, source.width, source.height};
}

void followHandoff() {
    if (!platformDisplay() || desktop.generation == desktopHandoffGeneration()) return;
    const DesktopHandoff& handoff = desktopHandoff();
    const DesktopSource source = desktopSource(connection.display, handoff);
    desktop.drawable = source.drawable;
    desktop.area = areaInForce(handoff, source);
    desktop.generation = desktopHandoffGeneration();
}

}  // namespace

Display* platformDisplay() {
    if (connection.lost) return nullptr;
    if (!connection.display) {
        connection.display = XOpenDisplay(nullptr);
        if (connection.display) XSetIOErrorExitHandler(connection.display, keepRunning, nullptr);
    }
    return connection.display;
}

DesktopArea platformDesktopArea() {
    followHandoff();
    return desktop.area;
}

Drawable platformDesktopDrawable() {
    followHandoff();
    return desktop.drawable;
}
