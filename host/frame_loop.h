// The one frame loop of every run: in a window of the host's own, in a
// window another program gives it, or off screen. It keeps the time on one
// clock, paces and stops them all alike; the runs differ only in what they
// do for a frame and whether their frame times are real or fixed.
#pragma once
#include <functional>

struct FrameTiming {
    double fixedSeconds = 0.0;  // above 0: every frame is this long (off screen); 0: real time
    double seconds = 0.0;       // real time: the run ends after this long; 0: no limit
    int frames = 0;             // the run ends after this many frames; 0: no limit
};

// What the run's frame came to.
enum class FrameOutcome {
    drawn,   // on to the next frame
    ended,   // the run is over (its window closed or went)
    failed,  // the run cannot go on
};

// Calls `frame` with each frame's time in seconds until a stop signal, the
// run's time or frame count, or an outcome other than drawn; the run's exit
// status. A real-time run counts its first frame from the call, is paced
// to the saver's frame rate and is watched for its end; the display being
// lost between frames ends the process.
int runFrames(const FrameTiming& timing, const std::function<FrameOutcome(double)>& frame);
