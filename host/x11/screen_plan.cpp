// Where a run shows its fire and which part of the screen is its desktop,
// decided before the module is loaded, from the options and the user's
// PYRELUME_DESKTOP_AREA and PYRELUME_DESKTOP_IMAGE, which nothing else reads.
#include "host/host_system.h"
#include "host/x11/stop_follows.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/exit_status.h"
#include "host/posix/part_runs.h"
#include "platform/x11/x_error_trap.h"

namespace {

struct ServerConnection {
    Display* display = XOpenDisplay(nullptr);
    ~ServerConnection() {
        if (display) XCloseDisplay(display);
    }
};

// The monitors as the server describes them (RandR 1.5 also knows monitors
// made with xrandr --setmonitor), each lying inside the root.
std::vector<DesktopArea> listMonitors(Display* display, int rootWidth, int rootHeight) {
    std::vector<DesktopArea> monitors;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
        return monitors;
    }
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) {
        const DesktopArea area = {info[i].x, info[i].y, info[i].width, info[i].height};
        if (desktopAreaFits(area, rootWidth, rootHeight)) monitors.push_back(area);
    }
    if (info) XRRFreeMonitors(info);
    return monitors;
}

// The part of the root that a window covers, or false when it covers none.
bool windowArea(Display* display, unsigned long window, int rootWidth, int rootHeight,
                DesktopArea& area) {
    XWindowAttributes attributes;
    int left = 0;
    int top = 0;
    Window child = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child)) {
        return false;
    }
    const int right = std::min(left + attributes.width, rootWidth);
    const int bottom = std::min(top + attributes.height, rootHeight);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right <= left || bottom <= top) return false;
    area = {left, top, right - left, bottom - top};
    return true;
}

// An empty variable counts as unset, as a shell's "VAR=" usually means.
const char* setVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void useArea(ScreenPlan& plan, const DesktopArea& area) {
    plan.hasArea = true;
    plan.area = area;
}

constexpr const char* desktopAreaVariable = "PYRELUME_DESKTOP_AREA";
constexpr const char* desktopImageVariable = "PYRELUME_DESKTOP_IMAGE";

// The part of the screen named for the run: a monitor's, else the user's.
// Its text, for messages; null when none is named.
const char* namedArea(const HostOptions& options, ScreenPlan& plan, std::string& message, int& status) {
    status = exitSuccess;
    if (options.hasMonitor) {
        useArea(plan, options.monitor);
        return monitorOption;
    }
    const char* text = setVariable(desktopAreaVariable);
    if (text && !parseDesktopArea(text, plan.area)) {
        message = std::string(desktopAreaVariable) + "=" + showEscaped(text) + " is not WxH+X+Y";
        status = exitUsage;
    }
    plan.hasArea = text != nullptr;
    return text;
}

// A run in plan.givenWindow, which must exist on display.
int planGivenWindow(Display* display, int rootWidth, int rootHeight, bool areaNamed,
                    ScreenPlan& plan, std::string& message) {
    XErrorTrap errors(display);
    DesktopArea covered = {};
    const bool onScreen = windowArea(display, plan.givenWindow, rootWidth, rootHeight, covered);
    if (errors.seen()) {
        // A daemon that stops us as it starts us takes its window away,
        // and its stop may come a moment after: then it is no failure.
        if (stopFollows()) return exitFailure;
        char text[64];
        std::snprintf(text, sizeof text, "no window 0x%lx on this display", plan.givenWindow);
        message = text;
        return exitFailure;
    }
    // The fire burns the part of the screen that the window covers,
    // lined up with it, unless the caller named another part.
    if (!areaNamed && onScreen) useArea(plan, covered);
    return exitSuccess;
}

}  // namespace

int planScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message) {
    int status = exitSuccess;
    const char* areaText = namedArea(options, plan, message, status);
    if (status != exitSuccess) return status;
    const char* picture = setVariable(desktopImageVariable);
    plan.picture = !options.desktopImage.empty() ? options.desktopImage : picture ? picture : "";
    plan.givenWindow = options.windowId;
    // A saver daemon names its window in the environment; a run asked for
    // in a window of our own or off screen keeps to that.
    const char* daemonWindow = setVariable("XSCREENSAVER_WINDOW");
    if (!plan.givenWindow && daemonWindow && !options.headless && options.fullscreen &&
        !parseWindowId(daemonWindow, plan.givenWindow)) {
        message = "XSCREENSAVER_WINDOW=" + showEscaped(daemonWindow) + " is not a window id";
        return exitUsage;
    }

    const ServerConnection connection;
    Display* display = connection.display;
    if (!display) {
        message = "no display (set DISPLAY, or run tools/run-demo.sh)";
        return exitFailure;
    }
    const int rootWidth = DisplayWidth(display, DefaultScreen(display));
    const int rootHeight = DisplayHeight(display, DefaultScreen(display));
    if (areaText && !desktopAreaFits(plan.area, rootWidth, rootHeight)) {
        const std::string named = options.hasMonitor ? std::string(monitorOption) + " " + formatDesktopArea(plan.area)
                                                     : std::string(desktopAreaVariable) + "=" + showEscaped(areaText);
        message = named + " lies outside the " +
                  std::to_string(rootWidth) + "x" + std::to_string(rootHeight) + " screen";
        return exitUsage;
    }

    // -root: the daemon's window when it names one, else the root itself.
    if (!plan.givenWindow && options.root) plan.givenWindow = DefaultRootWindow(display);
    if (plan.givenWindow) {
        return planGivenWindow(display, rootWidth, rootHeight, areaText != nullptr, plan, message);
    }
    if (options.headless || !options.fullscreen) return exitSuccess;
    if (areaText) {
        plan.onArea = true;
        return exitSuccess;
    }
    std::vector<DesktopArea> monitors = listMonitors(display, rootWidth, rootHeight);
    if (monitors.size() >= 2) {
        plan.monitors = std::move(monitors);
    } else if (monitors.size() == 1) {
        plan.onArea = true;
        useArea(plan, monitors[0]);
    }
    return exitSuccess;
}

// Each monitor's child is told its monitor as a part of the root.
int runOnEveryMonitor(char** argv, const std::vector<DesktopArea>& monitors) {
    std::vector<std::string> parts;
    for (const DesktopArea& monitor : monitors) parts.push_back(formatDesktopArea(monitor));
    return runOncePerPart(argv, monitorOption, parts);
}
