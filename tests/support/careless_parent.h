// Starts a program as a careless or hostile parent would: signals ignored
// or blocked across exec, standard descriptors closed, a reader of its
// output gone, limits on files. What the program prints goes to a file.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/posix/argument_vector.h"

extern char** environ;

struct ParentHabits {
    bool ignoreChildren = false;  // SIGCHLD ignored, which exec keeps
    std::vector<int> closed;      // descriptors closed before exec
    bool readerGone = false;      // stdout a pipe whose reading end is closed
    long fileSizeLimit = -1;      // bytes per file, SIGXFSZ ignored: a disk that fills
    long openFileLimit = -1;      // descriptors
    bool blockStops = false;      // SIGTERM, SIGINT and SIGHUP blocked across exec
};

class CarelessParent {
public:
    CarelessParent() {
        char pattern[] = "/tmp/pyrelume-output-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        log = pattern;
    }
    ~CarelessParent() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        unlink(log.c_str());
    }
    CarelessParent(const CarelessParent&) = delete;
    CarelessParent& operator=(const CarelessParent&) = delete;

    // `environment` entries ("NAME=value") replace ours of the same name.
    bool start(const ParentHabits& habits, std::vector<std::string> arguments,
               const std::vector<std::string>& environment = {}) {
        std::vector<std::string> variables = environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            bool replaced = false;
            for (const std::string& change : environment) {
                replaced = replaced || variable.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
            }
            if (!replaced) variables.push_back(variable);
        }
        std::vector<char*> argv = argumentVector(arguments);
        std::vector<char*> envp = argumentVector(variables);
        int ends[2] = {-1, -1};
        if (habits.readerGone && pipe(ends) != 0) return false;
        const int output = open(log.c_str(), O_WRONLY | O_TRUNC);
        // Blocked here, so that the child has them blocked from its first
        // moment: a signal sent as soon as start() returns waits in it.
        sigset_t stops;
        sigset_t previous;
        sigemptyset(&stops);
        for (int stop : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, stop);
        sigprocmask(SIG_BLOCK, habits.blockStops ? &stops : nullptr, &previous);
        pid = fork();
        if (pid == 0) {
            dup2(output, 1);
            dup2(output, 2);
            if (habits.readerGone) {
                dup2(ends[1], 1);
                close(ends[0]);
            }
            if (habits.ignoreChildren) ::signal(SIGCHLD, SIG_IGN);
            if (habits.fileSizeLimit >= 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = {static_cast<rlim_t>(habits.fileSizeLimit),
                                      static_cast<rlim_t>(habits.fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (habits.openFileLimit >= 0) {
                const rlimit limit = {static_cast<rlim_t>(habits.openFileLimit),
                                      static_cast<rlim_t>(habits.openFileLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            for (int fd : habits.closed) close(fd);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        if (output >= 0) close(output);
        if (habits.readerGone) {
            close(ends[0]);
            close(ends[1]);
        }
        return pid > 0;
    }

    pid_t id() const { return pid; }
    void signal(int number) const { kill(pid, number); }

    // The exit status, 128 + the signal for a program that a signal ended,
    // or -1 when it still runs after the seconds (it is then killed).
    int wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // What it printed so far.
    std::string output() const {
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    pid_t pid = -1;
    std::string log;
};
