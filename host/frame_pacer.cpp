/*
 * Sleeps to evenly spaced slot ends, a schedule that restarts once a frame ends a whole interval
 * or more late.
 */
#include "host/frame_pacer.h"

#include <thread>

FramePacer::FramePacer(double framesPerSecond)
    : interval(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))) {}

void FramePacer::endFrame() {
    const Clock::time_point now = Clock::now();
    if (!started || now >= slotEnd + interval) {
        started = true;
        slotEnd = now + interval;
        return;
    }
    if (now < slotEnd) std::this_thread::sleep_until(slotEnd);
    // Counted from the old end, not from now, so that oversleeping does not add up.
    slotEnd += interval;
}
