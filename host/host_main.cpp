// The stand-in host engine: loads a display module, drives it on screen or
// off screen, or paints the default desktop picture.
#include <cstdio>
#include <string>

#include "host/daemon_picture.h"
#include "host/desktop_picture.h"
#include "host/gl_window.h"
#include "host/host_options.h"
#include "host/host_runs.h"
#include "host/module_driver.h"
#include "host/module_loader.h"
#include "host/module_path.h"
#include "host/root_painter.h"
#include "host/run_settings.h"
#include "host/screen_plan.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
    // A daemon may stop its saver at any moment, the first one included,
    // and a stop is a clean end whatever the run was doing.
    CatchStopSignals();
    HostOptions options;
    std::string message;
    if (!ParseHostOptions(argc, argv, options, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HostUsage(), stdout);
        return 0;
    }
    if (options.paintDesktop) {
        if (PaintDesktop(message)) return 0;
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return 1;
    }

    if (options.headless && !PrepareOutputFolder(options.outDir, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return 1;
    }
    // The settings dialog stands apart from a run: one dialog whatever the
    // screens, no picture, and a stop signal ends it as it would any program.
    ScreenPlan plan;
    if (options.configure) {
        ReleaseStopSignals();
        if (StopRequested()) return 0;
    } else {
        if (const int status = PlanScreenRun(options, plan, message)) {
            if (StopRequested()) return 0;
            std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
            return status;
        }
        if (StopRequested()) return 0;
        if (!plan.monitors.empty()) return RunOnEveryMonitor(argv, plan.monitors);
    }

    // From here a stop signal ends the run within a moment, even one in the
    // middle of a picture's decoding or the module's setup.
    if (!options.configure) WatchForStop(plan.givenWindow);
    const bool pictureUsable = options.configure || PrepareDesktopPicture(options);
    if (StopRequested()) return 0;
    NameRunSettings(options.runSettings);
    // The daemon's picture shows at once, before the module loads and the
    // fire gets ready, and before the module's first grab, which would
    // read the daemon's cover.
    if (plan.givenWindow) TakeDaemonPicture(plan.givenWindow);
    std::string modulePath = options.modulePath;
    if (modulePath.empty() && !FindDefaultModule(modulePath, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return 1;
    }
    LoadedModule module;
    if (!module.load(modulePath)) {
        if (StopRequested()) return 0;
        std::fprintf(stderr, "pyrelume-host: %s\n", module.error().c_str());
        return 1;
    }
    std::printf("module: %s\n", DescribeModule(module.exports()).c_str());
    if (!StoreModuleSettings(module.exports(), options.settings)) {
        std::fprintf(stderr, "pyrelume-host: cannot store the settings\n");
        return 1;
    }
    int status = 0;
    if (plan.givenWindow) {
        status = RunInGivenWindow(module.exports(), options, plan.givenWindow);
    } else if (StartWindowSystem()) {
        if (options.configure) {
            // No owner window; the dialog comes from the module's own
            // resources. OK stores the settings that the next run reads.
            module.exports().DisplayDialog(nullptr, module.instance(), 0);
        } else {
            status = options.headless ? RunHeadless(module.exports(), options)
                                      : RunWindowed(module.exports(), options,
                                                    plan.onArea ? &plan.area : nullptr);
        }
        StopWindowSystem();
    } else {
        std::fprintf(stderr, "pyrelume-host: no display (set DISPLAY, or run tools/run-demo.sh)\n");
        return 1;
    }
    StopWatching();
    // A stop asked for during start-up is a clean end, whatever failed
    // because of it (the daemon destroys its window as it stops us).
    if (StopRequested()) status = 0;
    // The run went on over white; the picture asked for was not burned.
    return status == 0 && !pictureUsable ? 1 : status;
}
