// Runs a program (the real host, usually) as a child process and collects
// what it printed and how it ended; or leaves it running while the test
// watches the screen.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;     // exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error, interleaved
};

// `environment` changes the inherited environment: "NAME=value" sets a
// variable, a bare "NAME" removes it. An empty `directory` keeps ours.
ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::string& directory = std::string());

// The processes whose parent is `parent`, read from /proc.
std::vector<pid_t> childrenOf(pid_t parent);

// Every file below `folder`, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder);

// A program left running: signalled, waited for with a deadline, and
// killed if the test ends first. It prints where the test prints.
class RunningProcess {
public:
    RunningProcess() = default;
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    // `environment` as for runProcess.
    bool start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    void signal(int number) const;
    // The exit status; -1 when it did not exit normally or still runs after
    // the seconds.
    int wait(double seconds);

private:
    pid_t pid = -1;
};
