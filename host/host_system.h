// SIGTERM and SIGINT end a run cleanly: the handler only raises a flag, and
// the frame loops, reading it once a frame, tear the run down themselves.
// A frame can be slow (a huge window, a slow renderer), as can a picture's
// decoding or the module's setup: a watcher then ends the process itself.
#pragma once

void CatchStopSignals();
bool StopRequested();

// How long a run has, once it should end, to end by itself before the
// watcher ends the process, with status 0 and no teardown.
constexpr double endGraceSeconds = 0.25;

// Starts the watcher: from now on a stop signal, and the destruction of the
// given window (when not 0), end the process within the grace, should the
// run not end by itself.
void WatchForStop(unsigned long givenWindow);
// The frames begin: the end of the run's time (seconds, when above 0) ends
// it as well.
void WatchRunFrames(double seconds);
// The run has ended, or is about to write files that must be whole: the
// watcher ends nothing from now on.
void StopWatching();
// Gives SIGTERM and SIGINT back their default action: they end the program.
void ReleaseStopSignals();
