// The stop signals with no display: SIGTERM, SIGINT and SIGHUP raise the
// flag that the frame loop reads between frames. An off-screen run reaches
// the loop quickly and never waits on a window, so no watcher is needed to
// end a run that would not end by itself.
#include <signal.h>

#include <csignal>

#include "host/host_system.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void noteStop(int signal) { stopSignal = signal; }

sigset_t beforeWholeWork;

}  // namespace

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : stopSignals) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    // A reader of our output that went away is no failure of the run.
    std::signal(SIGPIPE, SIG_IGN);
    // A parent may have blocked them across exec.
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

bool stopRequested() { return stopSignal != 0; }

void watchForStop(unsigned long) {}
void watchRunFrames(double) {}
void stopWatching() {}

void releaseStopSignals() {
    for (int signal : stopSignals) std::signal(signal, SIG_DFL);
}

// One thread: holding every signal back is enough.
void beginWholeWork() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &beforeWholeWork);
}

void endWholeWork() { sigprocmask(SIG_SETMASK, &beforeWholeWork, nullptr); }
