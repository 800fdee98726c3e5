// Fuzzes the host's option parser: the input is its arguments, split at NUL
// bytes, and what it accepts must lie within the ranges the usage names.
#include <cmath>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "tests/fuzz/fuzz_check.h"

// Turns arbitrary bytes into a command line, runs the host's option parser on it and aborts when a
// promise about the result is broken. A refused line needs only a message and ends the run early.
// An accepted one must have every checked option in range and the options must agree with one
// another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments = {"pyrelume-host"};
    if (size > 0) arguments.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        // Each NUL starts a new argument, so a trailing or doubled NUL yields an empty one, which
        // the parser must also cope with.
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<char*> argv;
    // These pointers reach into the strings, so arguments must not change from here on. The
    // closing null is left out of the count passed to the parser.
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);

    HostOptions options;
    std::string message;
    const bool parsed =
        parseHostOptions(static_cast<int>(arguments.size()), argv.data(), options, message);
    if (!parsed) {
        mustHold(!message.empty(), "a refusal says why");
        return 0;
    }
    mustHold(options.width >= 0 && options.width <= 16384 && options.height >= 0 &&
                 options.height <= 16384,
             "a window is at most 16384 on a side");
    mustHold((options.width == 0) == (options.height == 0), "a size has both sides");
    mustHold(options.frames >= 1 && options.frames <= 1000000, "frames lie in 1..1000000");
    mustHold(std::isfinite(options.seconds) && options.seconds >= 0.0, "seconds are finite");
    mustHold(std::isfinite(options.frameTime) && options.frameTime > 0.0,
             "a frame's time is finite and above 0");
    mustHold(!options.windowId || (!options.headless && options.fullscreen),
             "a given window is drawn into only when no other target is named");
    for (const HostSetting& setting : options.settings) {
        mustHold(!setting.name.empty(), "a setting has a name");
    }
    return 0;
}
