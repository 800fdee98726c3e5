// Waiting in tests for something that another process makes happen.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

// The Linux load seen from a test built for Windows, run by wine, whose Z:
// drive is the root; a real Windows has none, and waits unstretched.
#ifdef _WIN32
constexpr const char* loadFile = "Z:\\proc\\loadavg";
#else
constexpr const char* loadFile = "/proc/loadavg";
#endif

// Seconds that an idle machine needs, stretched by how busy this one is:
// with more runnable work than cores, every program gets a share of one.
inline double loadScaled(double seconds) {
    double load = 0.0;
    if (FILE* file = std::fopen(loadFile, "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = 0.0;
        std::fclose(file);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return seconds * std::max(1.0, load / static_cast<double>(cores));
}

// Checks a condition every 20 ms until it holds or the seconds (stretched
// by the machine's load) run out; a generous bound for something that must
// happen, not a measure of speed.
template <typename Condition>
bool eventually(Condition condition, double seconds = 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(loadScaled(seconds));
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
