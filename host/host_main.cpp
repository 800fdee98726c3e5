// The stand-in host engine: loads a display module, drives it on screen or
// off screen, or paints the default desktop picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/exit_status.h"
#include "host/gl_window.h"
#include "host/host_options.h"
#include "host/host_runs.h"
#include "host/host_system.h"
#include "host/module_driver.h"
#include "host/module_loader.h"

namespace {

// Why the window system did not start: a shortage of the process's own
// must not send the user looking for a display.
std::string windowSystemTrouble(int cause) {
    if (cause == EMFILE || cause == ENFILE || cause == ENOMEM) {
        return std::string("cannot open the display: ") + std::strerror(cause);
    }
    return "no display (set DISPLAY, or run tools/run-demo.sh)";
}

}  // namespace

int main(int argc, char** argv) {
    // A daemon may stop its saver at any moment, the first one included,
    // and a stop is a clean end whatever the run was doing.
    catchStopSignals();
    HostOptions options;
    std::string message;
    if (!parseHostOptions(argc, argv, options, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return exitUsage;
    }
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return exitSuccess;
    }
    if (options.paintDesktop) {
        if (paintDesktop(message)) return exitSuccess;
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return exitFailure;
    }

    if (options.headless && !prepareOutputFolder(options.outDir, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return exitFailure;
    }
    // The settings dialog stands apart from a run: one dialog whatever the
    // screens, no picture, and a stop signal ends it as it would any program.
    ScreenPlan plan;
    if (options.configure) {
        releaseStopSignals();
        if (stopRequested()) return exitSuccess;
    } else {
        if (const int status = planScreenRun(options, plan, message)) {
            if (stopRequested()) return exitSuccess;
            std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
            return status;
        }
        if (stopRequested()) return exitSuccess;
        if (!plan.monitors.empty()) return runOnEveryMonitor(argv, plan.monitors);
    }

    // From here a stop signal ends the run within a moment, even one in the
    // middle of a picture's decoding or the module's setup.
    if (!options.configure) watchForStop(plan.givenWindow);
    const bool pictureUsable = options.configure || prepareDesktopPicture(options);
    if (stopRequested()) return exitSuccess;
    nameRunSettings(options.runSettings);
    std::string modulePath = options.modulePath;
    if (modulePath.empty() && !findDefaultModule(modulePath, message)) {
        std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
        return exitFailure;
    }
    LoadedModule module;
    if (!module.load(modulePath)) {
        if (stopRequested()) return exitSuccess;
        std::fprintf(stderr, "pyrelume-host: %s\n", module.error().c_str());
        return exitFailure;
    }
    std::printf("module: %s\n", describeModule(module.exports()).c_str());
    beginWholeWork();
    const bool stored = storeModuleSettings(module.exports(), options.settings);
    endWholeWork();
    if (!stored) {
        std::fprintf(stderr, "pyrelume-host: cannot store the settings\n");
        return exitFailure;
    }
    int status = exitSuccess;
    if (plan.givenWindow) {
        status = runInGivenWindow(module.exports(), options, plan.givenWindow);
    } else if (startWindowSystem()) {
        if (options.configure) {
            // No owner window; the dialog comes from the module's own
            // resources. OK stores the settings that the next run reads.
            module.exports().DisplayDialog(nullptr, module.instance(), 0);
        } else {
            status = options.headless ? runHeadless(module.exports(), options)
                                      : runWindowed(module.exports(), options,
                                                    plan.onArea ? &plan.area : nullptr);
        }
        stopWindowSystem();
    } else {
        std::fprintf(stderr, "pyrelume-host: %s\n", windowSystemTrouble(errno).c_str());
        return exitFailure;
    }
    stopWatching();
    // A stop asked for during start-up is a clean end, whatever failed
    // because of it (the daemon destroys its window as it stops us).
    if (stopRequested()) status = exitSuccess;
    // The run went on over white; the picture asked for was not burned.
    return status == exitSuccess && !pictureUsable ? exitFailure : status;
}
