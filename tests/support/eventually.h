// Waiting in tests for something that another process makes happen.
#pragma once
#include <chrono>
#include <thread>

// Checks a condition every 20 ms until it holds or the seconds run out; a
// generous bound for something that must happen, not a measure of speed.
template <typename Condition>
bool eventually(Condition condition, double seconds = 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
