// SIGTERM and SIGINT end a run cleanly: the handler only raises a flag, and
// the frame loops, reading it once a frame, tear the run down themselves.
#pragma once

void CatchStopSignals();
bool StopRequested();

// Gives SIGTERM and SIGINT back their default action: they end the program.
void ReleaseStopSignals();
