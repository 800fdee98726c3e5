// Holds a frame loop to a largest frame rate by sleeping, measured on the
// monotonic clock. Where the swap waits for a 60 Hz display's refresh, the
// wait already fills each slot and the pacer never sleeps; where nothing
// waits (a software renderer, a virtual screen) it keeps the loop from
// spinning a core.
#pragma once
#include <chrono>

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);

    // Once a frame, after the swap: sleeps until this frame's slot ends. A
    // loop that fell behind starts afresh instead of rushing to catch up.
    void endFrame();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration interval;
    Clock::time_point slotEnd;
    bool started = false;
};

// The frame rate a saver keeps to without a display that paces it: the
// module steps its fire at most this often, so faster frames only repeat
// pictures.
constexpr double saverFramesPerSecond = 60.0;
