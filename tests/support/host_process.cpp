/*
 * Starts programs with posix_spawn and observes them from outside. runProcess sends both output
 * streams into one pipe, reads it to the end and only then reaps the child. RunningProcess instead
 * keeps the pid, so that a test can signal it, poll for its end and have it killed on destruction.
 * Both ways of starting build the child's environment with changedEnvironment. The remaining
 * functions list child processes and files.
 */
#include "tests/support/host_process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "host/x11/argument_vector.h"

extern char** environ;

namespace {

// Changes apply in order, so the last one for a name wins. "A=1" first drops each entry starting
// with "A=" and then appends itself; a bare "A" only drops. Comparing the "=" as well keeps "AB=2"
// untouched.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) result.emplace_back(*entry);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const std::string& entry) {
                                        return entry.compare(0, name.size() + 1, name + "=") == 0;
                                    }),
                     result.end());
        if (change.find('=') != std::string::npos) result.push_back(change);
    }
    return result;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::string& directory) {
    ProcessResult result;
    // The pointer arrays point into these copies, so the copies must stay alive and unchanged
    // until posix_spawn returns.
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = changedEnvironment(environment);
    std::vector<char*> argv = argumentVector(argumentCopy);
    std::vector<char*> envp = argumentVector(environmentCopy);

    int pipeEnds[2];
    // Closed on exec: a child started meanwhile from another thread must not
    // hold this pipe open after ours has ended.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made by dup2 don't inherit close-on-exec, so the child's output streams
    // survive the exec while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = 0;
    // posix_spawn doesn't search PATH, so the first argument must be a usable path and the
    // argument list must not be empty.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go before the read loop, or read would never report end of
    // file.
    close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        // The pipe is drained before waitpid because a child that fills it blocks until someone
        // reads, and would then never exit. The loop ends when the last holder of the write end
        // closes it, which includes any descendants that inherited the output.
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            result.output.append(buffer, static_cast<size_t>(got));
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) return result;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // A folder that can't be opened gives an empty list, and an error while advancing ends the
    // walk with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_directory()) {
            files.push_back(std::filesystem::relative(it->path(), folder).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

RunningProcess::~RunningProcess() {
    // The pid is positive only while the child is still unreaped, so the kill can't hit an
    // unrelated process that reused the number. The waitpid afterwards keeps a zombie from staying
    // behind.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold spaces.
        const size_t close = line.rfind(')');
        // A process may end between the listing and the read; its line is then empty and it is
        // skipped.
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        // With "12 (a) b) S 7" the last parenthesis ends the command, so the state reads as S and
        // the parent as 7.
        if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

bool RunningProcess::start(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = changedEnvironment(environment);
    std::vector<char*> argv = argumentVector(argumentCopy);
    std::vector<char*> envp = argumentVector(environmentCopy);
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0;
}

void RunningProcess::signal(int number) const {
    if (pid > 0) kill(pid, number);
}

// Polls every 10 ms, and checks the child before the deadline, so even zero seconds notices one
// that has already ended. After a timeout the pid is kept and wait can be called again.
int RunningProcess::wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Once reaped, the number may be reused by the system, so it is forgotten here; signal
            // and the destructor then do nothing, and another wait returns -1 at once.
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}
