// The host's system calls on a Wayland compositor. A run covers every
// output, one process for each (the module is one run per load), each told
// its output by --output; a process on its output takes the output's
// picture before anything covers it, and that picture is its desktop. What
// needs X (another program's window, a part of an X screen, painting the
// root) is refused with one line and the usage status.
#include <cstdio>
#include <string>

#include "host/exit_status.h"
#include "host/host_system.h"
#include "host/posix/part_runs.h"
#include "host/wayland/output_capture.h"
#include "host/wayland/wayland_connection.h"

namespace {

// The outputs the children cover, in the plan's order of monitors.
std::vector<std::string> outputNames;

// What only an X host does; empty when the options are a Wayland run's.
const char* xOnly(const HostOptions& options) {
    if (options.hasMonitor) return "--monitor names a part of an X screen; on Wayland name an --output";
    if (options.windowId || options.root) return "no X window to draw into on Wayland";
    if (options.headless) return "an off-screen run needs no compositor: run it without --wayland";
    if (!options.fullscreen) return "a window of its own is an X run (under XWayland): run it without --wayland";
    return nullptr;
}

// The run's output's picture as its desktop, unless a picture file stands
// in; without screencopy, a white background, said in one line.
void takeOutputPicture(WaylandConnection& c, const WaylandOutput& output, const HostOptions& options,
                       ScreenPlan& plan) {
    plan.picture = options.desktopImage;
    if (!plan.picture.empty()) return;
    plan.tookPicture = true;
    std::string problem;
    plan.taken = captureOutput(c, output, problem);
    if (!plan.taken) std::fprintf(stderr, "pyrelume-host: %s; burning a white background\n", problem.c_str());
}

}  // namespace

bool otherHostRuns(const HostOptions&, char**, std::string&) { return false; }

int planScreenRun(const HostOptions& options, ScreenPlan& plan, std::string& message) {
    if (const char* refused = xOnly(options)) {
        message = refused;
        return exitUsage;
    }
    WaylandConnection* c = waylandConnection();
    if (!c) {
        message = "no Wayland compositor answers (set WAYLAND_DISPLAY)";
        return exitFailure;
    }
    if (!c->layerShell || !c->compositor) {
        message = "the compositor offers no layer-shell, so no saver can cover its outputs (GNOME's offers "
                  "none): run in a window (--window WxH, under XWayland) or burn a picture file (--headless "
                  "--desktop-image FILE)";
        return exitFailure;
    }
    if (options.output.empty()) {
        for (const WaylandOutput& output : c->outputs) {
            if (output.removed) continue;
            outputNames.push_back(output.name);
            plan.monitors.push_back({output.x, output.y, output.modeWidth, output.modeHeight});
        }
        if (outputNames.empty()) {
            message = "the compositor shows no output";
            return exitFailure;
        }
        return exitSuccess;
    }
    const WaylandOutput* output = findOutput(*c, options.output);
    if (!output) {
        message = "the compositor has no output named " + options.output;
        return exitFailure;
    }
    c->runOutput = output->name;
    takeOutputPicture(*c, *output, options, plan);
    return exitSuccess;
}

int runOnEveryMonitor(char** argv, const std::vector<DesktopArea>&) {
    // The children make connections of their own.
    closeWaylandConnection();
    return runOncePerPart(argv, outputOption, outputNames);
}

int runInGivenWindow(const ModuleExports&, const HostOptions&, const ScreenPlan&) {
    std::fprintf(stderr, "pyrelume-host: no X window to draw into on Wayland\n");
    return exitFailure;
}

// xscreensaver's list is an X screen's; on Wayland the idle daemon starts us.
int addToSaverDaemon() {
    std::fprintf(stderr, "pyrelume-host: --add-to-xscreensaver is for xscreensaver on X screens; on Wayland, "
                         "start pyrelume-host --wayland from swayidle\n");
    return exitFailure;
}

bool paintDesktop(std::string& message) {
    message = "--paint-desktop paints an X root window; a Wayland desktop is the compositor's";
    return false;
}
