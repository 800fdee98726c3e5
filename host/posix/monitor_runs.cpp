// Full screen over several monitors or outputs: one host process for each,
// each told its own by an option (--monitor on X, --output on Wayland), so
// every monitor burns its own part of the desktop at its own size. This
// process only starts them, passes on the stop signals, and ends them all
// when one ends.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/exit_status.h"
#include "host/host_system.h"
#include "host/posix/argument_vector.h"
#include "host/posix/part_runs.h"

extern char** environ;

namespace {

struct Child {
    pid_t pid;
    bool running;
};

// The arguments of one child: ours, with its part; a later --monitor or
// --output wins over any the user gave.
std::vector<std::string> childArguments(char** argv, const char* option, const std::string& part) {
    std::vector<std::string> arguments;
    for (char** argument = argv; *argument; ++argument) arguments.push_back(*argument);
    arguments.push_back(option);
    arguments.push_back(part);
    return arguments;
}

// How long the children have to end once asked, before they are killed: a
// stopped or hung one must not keep the saver, and so the screen, for ever.
constexpr int endGraceSeconds = 3;

// Only children not yet reaped: until our wait takes it, an ended child's
// id stays its own (SIGCHLD is at its default, whatever our parent left),
// so no other process can be signalled by it.
void signalRunning(const std::vector<Child>& children, int signal) {
    for (const Child& child : children) {
        if (!child.running) continue;
        kill(child.pid, signal);
        // A stopped child takes its signal only once it runs again.
        if (signal != SIGKILL) kill(child.pid, SIGCONT);
    }
}

timespec afterGrace() {
    timespec at = {};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += endGraceSeconds;
    return at;
}

// The time from now until a moment; false once it has come.
bool timeUntil(const timespec& at, timespec& left) {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = (at.tv_sec - now.tv_sec) * 1000000000LL + (at.tv_nsec - now.tv_nsec);
    if (nanoseconds <= 0) return false;
    left.tv_sec = static_cast<time_t>(nanoseconds / 1000000000LL);
    left.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
    return true;
}

// One child for each part, each a run of this program on its part; false
// when one could not start. The children's stops stay blocked as in
// previous with the stops added.
bool startChildren(char** argv, const char* option, const std::vector<std::string>& parts,
                   const sigset_t& previous, std::vector<Child>& children) {
    const pid_t parent = getpid();
    for (const std::string& part : parts) {
        std::vector<std::string> strings = childArguments(argv, option, part);
        std::vector<char*> arguments = argumentVector(strings);
        const pid_t pid = fork();
        if (pid == 0) {
            // The stops stay blocked across exec, and the run takes them
            // over once it can catch them: one passed on at once never ends
            // it by the kernel's default, with a failure's status.
            sigset_t childMask = previous;
            sigaddset(&childMask, SIGTERM);
            sigaddset(&childMask, SIGINT);
            sigaddset(&childMask, SIGHUP);
            sigprocmask(SIG_SETMASK, &childMask, nullptr);
            // A fire must not outlive its parent, whatever ended the parent.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(exitFailure);
            execve("/proc/self/exe", arguments.data(), environ);
            _exit(127);
        }
        if (pid < 0) {
            std::fprintf(stderr, "pyrelume-host: cannot start a process for each monitor\n");
            return false;
        }
        children.push_back({pid, true});
    }
    return true;
}

// Until every child has ended: a stop is passed on to them all, one child's
// end ends the others, and those still running a grace after are killed.
// Returns whether any failed (failed: whether the start already did).
bool waitForChildren(std::vector<Child>& children, const sigset_t& watched, bool failed) {
    size_t running = children.size();
    bool ending = failed;
    timespec killAt = {};  // once ending: when those still running are killed
    if (ending) killAt = afterGrace();
    bool killed = false;
    while (running > 0) {
        int signal = 0;
        if (!ending || killed) {
            if (sigwait(&watched, &signal) != 0) continue;
        } else {
            timespec wait = {};
            const bool graceLeft = timeUntil(killAt, wait);
            signal = graceLeft ? sigtimedwait(&watched, nullptr, &wait) : -1;
            if (signal < 0 && graceLeft && errno == EINTR) continue;
            if (signal < 0) {
                std::fprintf(stderr, "pyrelume-host: a monitor's process did not end; killed it\n");
                signalRunning(children, SIGKILL);
                killed = true;
                failed = true;
                signal = SIGCHLD;
            }
        }
        if (signal != SIGCHLD) {
            if (!ending) killAt = afterGrace();
            ending = true;
            signalRunning(children, signal);
            continue;
        }
        int status = 0;
        pid_t pid = 0;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
            for (Child& child : children) {
                if (child.pid != pid || !child.running) continue;
                child.running = false;
                --running;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
            }
            // One monitor's run ended (Escape, its time, a failure): the
            // saver ends on every monitor.
            if (!ending) {
                ending = true;
                killAt = afterGrace();
                signalRunning(children, SIGTERM);
            }
        }
    }
    return failed;
}

}  // namespace

int runOncePerPart(char** argv, const char* option, const std::vector<std::string>& parts) {
    // Signals wait in a queue that waitForChildren reads: none is lost
    // between a check and a wait.
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, SIGCHLD);
    sigaddset(&watched, SIGTERM);
    sigaddset(&watched, SIGINT);
    sigaddset(&watched, SIGHUP);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &watched, &previous);
    if (stopRequested()) return exitSuccess;  // stopped before any run began

    std::vector<Child> children;
    const bool failed = !startChildren(argv, option, parts, previous, children);
    if (failed) signalRunning(children, SIGTERM);
    const bool anyFailed = waitForChildren(children, watched, failed);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return anyFailed ? exitFailure : exitSuccess;
}
