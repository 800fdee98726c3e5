// pyrelume.scr, the screen saver that Windows starts: full screen, as the
// preview in the settings' little monitor, or the settings dialog, each
// through the module's exports.
#include <cstdio>
#include <string>

#include "host/exit_status.h"
#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/host_system.h"
#include "host/module_loader.h"
#include "host/win32/saver_arguments.h"
#include "host/win32/saver_module.h"
#include "host/win32/secure_wallpaper.h"
#include "host/win32/saver_window.h"

namespace {

// Windows shows nothing for a saver that fails, so a debugger gets a line.
void tellDebugger(const std::string& text) {
    OutputDebugStringA(("pyrelume.scr: " + text + "\n").c_str());
}

int refuse(const std::string& problem) {
    tellDebugger(problem);
    return exitUsage;
}

// True when another full-screen run holds the name; ours is kept until the
// process ends.
bool anotherFullScreenRuns() {
    CreateMutexA(nullptr, FALSE, "Local\\PyrelumeFullScreen");
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

// The full-screen saver hands the module its window from the setup on, as
// the host engine does: the module moves it aside while it grabs the
// desktop (it is not shown yet), and grabs what it covers, every monitor.
// The preview hands it none, so the settings' window stays put and nothing
// waits.
int runSaver(const ModuleExports& module, HWND parent) {
    if (!startWindowSystem()) return exitFailure;
    // Under the saver's window, made first so that it stays below.
    WallpaperWindow wallpaper;
    if (!parent && onSecureSaverDesktop() && !wallpaper.show()) {
        tellDebugger("cannot show the wallpaper on the secure desktop");
    }
    HostWindow host;
    if (!openSaverWindow(parent, host)) {
        stopWindowSystem();
        tellDebugger("cannot open a window with an OpenGL context");
        return exitFailure;
    }
    if (!parent) ShowCursor(FALSE);
    const HostWindowHandle handle = parent ? nullptr : nativeWindowHandle(host);
    const int status = runInHostWindow(module, host, handle, handle != nullptr, 0.0, showSaverWindow);
    stopWindowSystem();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const SaverArguments arguments = parseSaverArguments(argc - 1, argv + 1);
    if (arguments.action == SaverAction::unusable) return refuse(arguments.problem);
    HWND window = reinterpret_cast<HWND>(arguments.window);
    if (window && !IsWindow(window)) {
        return refuse("no window " + std::to_string(arguments.window));
    }
    if (arguments.action == SaverAction::changePassword) return exitSuccess;
    if (arguments.action == SaverAction::fullScreen && anotherFullScreenRuns()) return exitSuccess;

    std::string path;
    std::string message;
    LoadedModule module;
    if (!findSaverModule(path, message)) {
        tellDebugger(message);
        return exitFailure;
    }
    if (!module.load(path)) {
        tellDebugger(module.error());
        return exitFailure;
    }
    if (arguments.action == SaverAction::configure) {
        // OK stores the settings that the next run reads.
        module.exports().DisplayDialog(window ? window : GetForegroundWindow(), module.instance(), 0);
        return exitSuccess;
    }
    return runSaver(module.exports(), arguments.action == SaverAction::preview ? window : nullptr);
}
