// The host's system calls on Windows: Ctrl+C ends a run as the stop signals
// do on Linux, the module is a DLL, and frames are written by a PNG writer
// of our own. What belongs to an X screen (a window another program gives,
// one fire per monitor, painting the root, a picture standing in for it,
// settings for one run) is refused or left out here.
#include <csignal>
#include <cstdio>
#include <string>

#include "host/exit_status.h"
#include "host/host_system.h"
#include "host/win32/png_stored.h"
#include "platform/win32_api.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void noteStop(int signal) { stopSignal = signal; }

}  // namespace

void catchStopSignals() {
    std::signal(SIGINT, noteStop);
    std::signal(SIGTERM, noteStop);
}

bool stopRequested() { return stopSignal != 0; }

// Windows frames are the host's own, at sizes it chose: no watcher.
void watchForStop(unsigned long) {}
void watchRunFrames(double) {}
void stopWatching() {}

void releaseStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Ctrl+C only raises the flag here, which the store never reads.
void beginWholeWork() {}
void endWholeWork() {}

bool otherHostRuns(const HostOptions& options, char**, std::string& message) {
    if (!options.wayland) return false;
    message = "--wayland and --output run on a Wayland compositor; the Windows host has none";
    return true;
}

int planScreenRun(const HostOptions& options, ScreenPlan&, std::string& message) {
    if (options.hasMonitor) {
        message = "--monitor names a part of an X screen; the Windows host runs on the primary monitor";
        return exitUsage;
    }
    if (!options.windowId) return exitSuccess;
    message = "--window-id names an X window; the Windows host draws only in its own";
    return exitUsage;
}

int runInGivenWindow(const ModuleExports&, const HostOptions&, const ScreenPlan&) {
    std::fprintf(stderr, "pyrelume-host: no X window to draw into on Windows\n");
    return exitFailure;
}

int runOnEveryMonitor(char**, const std::vector<DesktopArea>&) {
    std::fprintf(stderr, "pyrelume-host: one fire per monitor needs an X screen\n");
    return exitFailure;
}

int addToSaverDaemon() {
    std::fprintf(stderr, "pyrelume-host: --add-to-xscreensaver is for xscreensaver on X screens; on Windows, "
                         "pick Pyrelume in the screen saver settings\n");
    return exitFailure;
}

bool paintDesktop(std::string& message) {
    message = "--paint-desktop paints an X screen; a Windows desktop is the user's own";
    return false;
}

// The Windows module reads the real desktop and the real registry, which
// holds no run's settings.
bool handOverRun(const HostOptions& options, const ScreenPlan&) {
    if (!options.runSettings.empty()) {
        std::fprintf(stderr, "pyrelume-host: --run-setting is for X screens only; ignored\n");
    }
    if (options.desktopImage.empty()) return true;
    std::fprintf(stderr,
                 "pyrelume-host: --desktop-image stands in for an X screen only; burning the "
                 "Windows desktop\n");
    return false;
}

void* openLibrary(const std::string& path, std::string& message) {
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library) message = "cannot load " + path;
    return reinterpret_cast<void*>(library);
}

void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

HINSTANCE libraryInstance(void* library) { return static_cast<HINSTANCE>(library); }

bool canWriteInto(const std::string& folder) {
    char probe[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "pyr", 0, probe) == 0) return false;
    DeleteFileA(probe);
    return true;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rows) {
    return writeStoredPng(path, width, height, rows);
}

bool encodeVideo(const std::string&, int, double, const std::string&, std::string& message) {
    message = "the Windows host writes no video; encode the frames elsewhere";
    return false;
}
