// Shell stand-in: opens a file or an address with xdg-open, the desktop's
// own handler. The target travels as one argument of an argument vector;
// no shell ever reads it.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/shell_hooks.h"
#include "platform/posix/win32_stand_in.h"

extern char** environ;

namespace {

// The shell's failure codes (all at most 32).
constexpr uintptr_t fileNotFound = 2;
constexpr uintptr_t noAssociation = 31;
constexpr uintptr_t opened = 33;

int requestCount = 0;
int lastShowCommand = -1;

HINSTANCE shellResult(uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The first executable `name` along PATH, as execve wants it.
bool findProgram(const char* name, std::string& path) {
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath && *searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        path = folder + "/" + name;
        if (access(path.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts `program` with one argument, detached: an intermediate child
// starts it and leaves at once, so the opener (which may run as long as the
// browser it starts) never becomes our child to reap. A pipe closed on exec
// tells whether the exec worked.
bool startDetached(const std::string& program, const char* argument) {
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument),
                          nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        const pid_t opener = fork();
        if (opener == 0) {
            setsid();
            execve(argv[0], argv, environ);
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return started && got == 0;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int showCommand) {
    ++requestCount;
    // The opener shows what it opens in its own way; the command is kept
    // only for the tests.
    lastShowCommand = showCommand;
    if (operation && std::strcmp(operation, "open") != 0) return shellResult(noAssociation);
    // A target that the opener would take for an option is no target.
    if (!file || !*file || file[0] == '-') return shellResult(fileNotFound);
    std::string opener;
    if (!findProgram("xdg-open", opener)) return shellResult(fileNotFound);
    return shellResult(startDetached(opener, file) ? opened : fileNotFound);
}

int shellRequestCount() { return requestCount; }
int shellLastShowCommand() { return lastShowCommand; }
