#include "host/posix/image_tool.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/host_system.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// After SIGKILL a process ends at once unless the kernel holds it (a disk
// that hangs); then it is left behind rather than waited for.
constexpr double reapSeconds = 1.0;

std::string hexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeTool(const char* tool, char* const* arguments, pid_t parent) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent already died
    // What a program expects at its start, not what the host set for itself.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int nowhere = open("/dev/null", O_RDWR);
    if (nowhere < 0) _exit(127);
    for (int fd = 0; fd <= 2; ++fd) dup2(nowhere, fd);
    if (nowhere > 2) close(nowhere);
    execve(tool, arguments, environ);
    _exit(127);
}

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Whether the child has ended, leaving it unreaped so that its id, and its
// group's, cannot be taken by another process meanwhile.
bool ended(pid_t pid, siginfo_t& info) {
    info = {};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

bool imageToolDrew(const std::string& tool, unsigned long window, unsigned long pixmap) {
    std::string windowText = hexId(window);
    std::string pixmapText = hexId(pixmap);
    std::string toolText = tool;
    char* arguments[] = {&toolText[0], &windowText[0], &pixmapText[0], nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) becomeTool(toolText.c_str(), arguments, parent);
    if (pid < 0) return false;
    setpgid(pid, pid);  // set on both sides: no signal to the group finds it unset

    const Clock::time_point deadline = after(imageToolSeconds);
    siginfo_t info = {};
    bool exited = false;
    while (!(exited = ended(pid, info)) && !stopRequested() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const bool drew = exited && info.si_code == CLD_EXITED && info.si_status == 0;
    // The tool and whatever it started, while the tool's id is still ours.
    kill(-pid, SIGKILL);
    const Clock::time_point giveUp = after(reapSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return drew;
}
