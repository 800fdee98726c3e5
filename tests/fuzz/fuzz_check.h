// What every fuzz target shares: its entry points, the check that stops
// the run on a broken rule, which libFuzzer then keeps as a crash, and a
// private folder for the targets that read files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

inline void mustHold(bool holds, const char* rule) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", rule);
    std::abort();
}

// A private folder for a target's files, in memory where the machine has
// such a folder: every input is a write.
inline std::string privateFuzzFolder() {
    char pattern[] = "/dev/shm/pyrelume-fuzz-XXXXXX";
    char fallback[] = "/tmp/pyrelume-fuzz-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) folder = mkdtemp(fallback);
    mustHold(folder != nullptr, "a private folder can be made");
    return folder;
}
