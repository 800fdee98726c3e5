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
#include "host/posix/decoded_picture.h"
#include "platform/desktop_handoff.h"

namespace {

std::vector<RunSetting> runSettingsOf(const std::vector<HostSetting>& settings) {
    std::vector<RunSetting> list;
    for (const HostSetting& setting : settings) list.push_back({setting.name, setting.value});
    return list;
}

}  // namespace

int planScreenRun(const HostOptions& options, ScreenPlan&, std::string& message) {
    if (options.windowId || options.root) {
        message = "no X window to draw into: the null host has no display";
        return exitUsage;
    }
    if (!options.headless) {
        message = "the null host has no display: it runs only off screen (--headless)";
        return exitUsage;
    }
    return exitSuccess;
}

int runInGivenWindow(const ModuleExports&, const HostOptions&, unsigned long) {
    std::fprintf(stderr, "pyrelume-host: no window to draw into without a display\n");
    return exitFailure;
}

int runOnEveryMonitor(char**, const std::vector<DesktopArea>&) {
    std::fprintf(stderr, "pyrelume-host: one fire per monitor needs a screen\n");
    return exitFailure;
}

bool paintDesktop(std::string& message) {
    message = "--paint-desktop paints a screen; the null host has none";
    return false;
}

// Tells the platform layer where this run's desktop comes from (the
// picture asked for, else nothing) and this run's own settings, before the
// module loads. False, after a one-line message, when the picture cannot
// be used: the run then goes on over white.
bool handOverRun(const HostOptions& options, const ScreenPlan&) {
    DesktopHandoff handoff;
    handoff.from = DesktopFrom::nothing;
    if (!options.desktopImage.empty()) {
        handoff.from = DesktopFrom::picture;
        handoff.picture = decodeDesktopPicture(options.desktopImage);
    }
    handoff.runSettings = runSettingsOf(options.runSettings);
    handOverDesktop(handoff);
    return options.desktopImage.empty() || handoff.picture;
}

bool prepareDesktopPicture(const HostOptions& options) { return handOverRun(options, ScreenPlan()); }

// The settings dialog's run hands nothing else over.
void nameRunSettings(const std::vector<HostSetting>& settings) {
    DesktopHandoff handoff = desktopHandoff();
    handoff.runSettings = runSettingsOf(settings);
    handOverDesktop(handoff);
}
