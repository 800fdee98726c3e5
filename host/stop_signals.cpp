/*
 * Turns SIGTERM and SIGINT into a flag that nothing here clears, so a stop is still seen by a
 * later poll.
 */
#include "host/stop_signals.h"

#include <csignal>

namespace {

// A handler may safely write this type, and volatile makes each poll read it afresh.
volatile std::sig_atomic_t stopSignal = 0;

void noteStop(int signal) { stopSignal = signal; }

}  // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Restarted calls: the flag is read within a frame anyway.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return stopSignal != 0; }

void ReleaseStopSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}
