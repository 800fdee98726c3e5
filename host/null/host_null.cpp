// The host's system calls with no display at all: a run off screen is the
// only run there is. What needs a screen (a window of its own or another
// program's, one fire per monitor, painting the desktop) is refused with
// one line and the usage or failure status. The module learns of the
// desktop through the platform layer that host and module share: the
// picture asked for, or nothing, over which the fire burns white.
#include <cstdio>
#include <string>

#include "host/exit_status.h"
#include "host/host_system.h"

bool otherHostRuns(const HostOptions& options, char**, std::string& message) {
    if (!options.wayland) return false;
    message = "--wayland and --output run on a Wayland compositor: the null host has no display";
    return true;
}

// The picture asked for is the desktop; without one there is none (the
// POSIX room's handoff hands it over with the run's settings).
int planScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message) {
    if (options.hasMonitor) {
        message = "--monitor names a part of a screen: the null host has no display";
        return exitUsage;
    }
    if (options.windowId || options.root) {
        message = "no X window to draw into: the null host has no display";
        return exitUsage;
    }
    if (!options.headless) {
        message = "the null host has no display: it runs only off screen (--headless)";
        return exitUsage;
    }
    plan.picture = options.desktopImage;
    return exitSuccess;
}

int runInGivenWindow(const ModuleExports&, const HostOptions&, const ScreenPlan&) {
    std::fprintf(stderr, "pyrelume-host: no window to draw into without a display\n");
    return exitFailure;
}

int runOnEveryMonitor(char**, const std::vector<DesktopArea>&) {
    std::fprintf(stderr, "pyrelume-host: one fire per monitor needs a screen\n");
    return exitFailure;
}

// The daemon's saver list is an X screen's; the null host has none to run on.
int addToSaverDaemon() {
    std::fprintf(stderr, "pyrelume-host: --add-to-xscreensaver lists the X11 host; the null host has no display\n");
    return exitFailure;
}

bool paintDesktop(std::string& message) {
    message = "--paint-desktop paints a screen; the null host has none";
    return false;
}


