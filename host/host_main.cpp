// The stand-in host engine: loads a display module, drives it on screen or
// off screen, or paints the default desktop picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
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

// Each stage before the run either lets it go on (empty) or ends the
// program with a status.
using Outcome = std::optional<int>;

int failWith(const std::string& message, int status) {
    std::fprintf(stderr, "pyrelume-host: %s\n", message.c_str());
    return status;
}

// The options read; the help and the default picture need nothing more.
Outcome readOptions(int argc, char** argv, HostOptions& options) {
    std::string message;
    if (!parseHostOptions(argc, argv, options, message)) return failWith(message, exitUsage);
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return exitSuccess;
    }
    if (options.addToXScreenSaver) return addToSaverDaemon();
    if (options.paintDesktop) {
        if (paintDesktop(message)) return exitSuccess;
        return failWith(message, exitFailure);
    }
    if (options.headless && !prepareOutputFolder(options.outDir, message)) {
        return failWith(message, exitFailure);
    }
    return std::nullopt;
}

// The settings dialog stands apart from a run: one dialog whatever the
// screens, no picture, and a stop signal ends it as it would any program.
// A run on several monitors goes on in one child for each.
Outcome planTheRun(const HostOptions& options, char** argv, ScreenPlan& plan) {
    if (options.configure) {
        releaseStopSignals();
        if (stopRequested()) return exitSuccess;
        return std::nullopt;
    }
    std::string message;
    if (otherHostRuns(options, argv, message)) return failWith(message, exitFailure);
    if (const int status = planScreenRun(options, plan, message)) {
        if (stopRequested()) return exitSuccess;
        return failWith(message, status);
    }
    if (stopRequested()) return exitSuccess;
    if (!plan.monitors.empty()) return runOnEveryMonitor(argv, plan.monitors);
    return std::nullopt;
}

// The module found, loaded and given the run's settings.
Outcome loadModule(const HostOptions& options, LoadedModule& module) {
    std::string message;
    std::string modulePath = options.modulePath;
    if (modulePath.empty() && !findDefaultModule(modulePath, message)) {
        return failWith(message, exitFailure);
    }
    if (!module.load(modulePath)) {
        if (stopRequested()) return exitSuccess;
        return failWith(module.error(), exitFailure);
    }
    std::printf("module: %s\n", describeModule(module.exports()).c_str());
    beginWholeWork();
    const bool stored = storeModuleSettings(module.exports(), options.settings);
    endWholeWork();
    if (!stored) return failWith("cannot store the settings", exitFailure);
    return std::nullopt;
}

// The run's status, in the given window or with the window system started;
// empty when the window system did not start (said on standard error).
std::optional<int> runModule(LoadedModule& module, const HostOptions& options,
                             const ScreenPlan& plan) {
    if (plan.givenWindow) return runInGivenWindow(module.exports(), options, plan);
    if (!startWindowSystem()) {
        failWith(windowSystemTrouble(errno), exitFailure);
        return std::nullopt;
    }
    int status = exitSuccess;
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
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A daemon may stop its saver at any moment, the first one included,
    // and a stop is a clean end whatever the run was doing.
    catchStopSignals();
    HostOptions options;
    if (const Outcome end = readOptions(argc, argv, options)) return *end;
    ScreenPlan plan;
    if (const Outcome end = planTheRun(options, argv, plan)) return *end;

    // From here a stop signal ends the run within a moment, even one in the
    // middle of a picture's decoding or the module's setup.
    if (!options.configure) watchForStop(plan.givenWindow);
    const bool pictureUsable = options.configure || handOverRun(options, plan);
    if (stopRequested()) return exitSuccess;
    LoadedModule module;
    if (const Outcome end = loadModule(options, module)) return *end;
    const std::optional<int> ran = runModule(module, options, plan);
    if (!ran) return exitFailure;
    stopWatching();
    // A stop asked for during start-up is a clean end, whatever failed
    // because of it (the daemon destroys its window as it stops us).
    const int status = stopRequested() ? exitSuccess : *ran;
    // The run went on over white; the picture asked for was not burned.
    return status == exitSuccess && !pictureUsable ? exitFailure : status;
}
