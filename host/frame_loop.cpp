/*
 * Calls the frame function until something ends the run and turns the cause into an exit status;
 * with fixed frame times it neither paces nor watches the run.
 */
#include "host/frame_loop.h"

#include <chrono>

#include "host/exit_status.h"
#include "host/frame_pacer.h"
#include "host/gl_window.h"
#include "host/host_system.h"

int runFrames(const FrameTiming& timing, const std::function<FrameOutcome(double)>& frame) {
    using Clock = std::chrono::steady_clock;
    const bool realTime = timing.fixedSeconds <= 0.0;
    if (realTime) watchRunFrames(timing.seconds);
    FramePacer pacer(saverFramesPerSecond);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (int count = 0; timing.frames <= 0 || count < timing.frames; ++count) {
        if (stopRequested()) return exitSuccess;
        const Clock::time_point now = Clock::now();
        if (timing.seconds > 0.0 && std::chrono::duration<double>(now - start).count() >= timing.seconds) {
            return exitSuccess;
        }
        // The first real-time frame gets nearly 0, as last begins at start; later ones get the
        // time since the previous frame began, the pacer's sleep included.
        const double frameSeconds =
            realTime ? std::chrono::duration<double>(now - last).count() : timing.fixedSeconds;
        last = now;
        const FrameOutcome outcome = frame(frameSeconds);
        // Comes before the outcome is read, so that a lost display ends the process whatever the
        // frame reported.
        if (windowSystemLost()) endForLostDisplay();
        if (outcome != FrameOutcome::drawn) return outcome == FrameOutcome::failed ? exitFailure : exitSuccess;
        if (realTime) pacer.endFrame();
    }
    return exitSuccess;
}
