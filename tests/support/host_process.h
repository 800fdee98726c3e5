// Runs a program (the real host, usually) as a child process and collects
// what it printed and how it ended.
#pragma once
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

// Every file below `folder`, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder);
