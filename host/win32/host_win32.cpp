// The host's services that differ on Windows: Ctrl+C ends a run as the stop
// signals do on Linux; and what
// belongs to an X screen (a window another program gives, one fire per
// monitor, painting the root, a picture standing in for it) is not here.
#include <csignal>
#include <cstdio>
#include <string>

#include "host/daemon_picture.h"
#include "host/desktop_picture.h"
#include "host/host_runs.h"
#include "host/root_painter.h"
#include "host/run_settings.h"
#include "host/screen_plan.h"
#include "host/stop_signals.h"
#include "platform/win32_api.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void noteStop(int signal) { stopSignal = signal; }

}  // namespace

void CatchStopSignals() {
    std::signal(SIGINT, noteStop);
    std::signal(SIGTERM, noteStop);
}

bool StopRequested() { return stopSignal != 0; }

// Windows frames are the host's own, at sizes it chose: no watcher.
void WatchForStop(unsigned long) {}
void WatchRunFrames(double) {}
void StopWatching() {}

void ReleaseStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// No saver daemon gives a Windows host a window, and the Windows module
// reads the real registry, which holds no run's settings.
DaemonPicture TakeDaemonPicture(unsigned long) { return DaemonPicture::liveScreen; }

void NameRunSettings(const std::vector<HostSetting>& settings) {
    if (!settings.empty()) std::fprintf(stderr, "pyrelume-host: --run-setting is for X screens only; ignored\n");
}

int PlanScreenRun(const HostOptions& options, ScreenPlan&, std::string& message) {
    if (!options.windowId) return 0;
    message = "--window-id names an X window; the Windows host draws only in its own";
    return 2;
}

int RunInGivenWindow(const ModuleExports&, const HostOptions&, unsigned long) {
    std::fprintf(stderr, "pyrelume-host: no X window to draw into on Windows\n");
    return 1;
}

int RunOnEveryMonitor(char**, const std::vector<DesktopArea>&) {
    std::fprintf(stderr, "pyrelume-host: one fire per monitor needs an X screen\n");
    return 1;
}

bool PaintDesktop(std::string& message) {
    message = "--paint-desktop paints an X screen; a Windows desktop is the user's own";
    return false;
}

bool PrepareDesktopPicture(const HostOptions& options) {
    if (options.desktopImage.empty()) return true;
    std::fprintf(stderr,
                 "pyrelume-host: --desktop-image stands in for an X screen only; burning the "
                 "Windows desktop\n");
    return false;
}
