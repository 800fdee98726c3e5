// The X11 host hands a Wayland run to the Wayland host, a program of its
// own that links the platform layer without X: the two layers cannot share
// a process. It lies beside this program once installed, and in the null/
// folder beside it in the build tree. The arguments pass on as they are,
// straight to exec, never through a shell.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/host_system.h"

namespace {

constexpr const char* waylandHostFile = "pyrelume-host-wayland";

// A session with a Wayland compositor and no X server: a Wayland run,
// whatever the options.
bool onlyWayland() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    return wayland && *wayland && !(x && *x);
}

}  // namespace

bool otherHostRuns(const HostOptions& options, char** argv, std::string& message) {
    // A settings dialog or an off-screen run needs no compositor.
    if (options.configure || options.headless) return false;
    if (!options.wayland && !onlyWayland()) return false;
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path program = fs::read_symlink("/proc/self/exe", failure);
    const fs::path folder = failure ? fs::path(".") : program.parent_path();
    const fs::path places[] = {folder / waylandHostFile, folder / "null" / waylandHostFile};
    for (const fs::path& place : places) {
        if (access(place.c_str(), X_OK) != 0) continue;
        execv(place.c_str(), argv);
        message = std::string("cannot run ") + place.string() + ": " + std::strerror(errno);
        return true;
    }
    message = std::string("a Wayland run needs ") + waylandHostFile + " beside " + folder.string();
    return true;
}
