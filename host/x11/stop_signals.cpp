// The stop signals on Linux, and the watcher that ends a run which does
// not end by itself once it should: a frame can be slow (a huge window, a
// slow renderer), as can a picture's decoding or the module's setup. Also
// what a careless parent may leave us, undone before anything else runs.
#include "host/host_system.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "host/exit_status.h"
#include "host/x11/stop_follows.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a run has, once it should end, to end by itself before the
// watcher ends the process, with no teardown.
constexpr double endGraceSeconds = 0.25;

volatile std::sig_atomic_t stopSignal = 0;

// A closed terminal ends us as a daemon's stop does.
constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void noteStop(int signal) { stopSignal = signal; }

// What the watcher is told by the run; it polls these.
std::atomic<bool> watching{false};
std::atomic<bool> standDown{false};
std::atomic<long long> deadline{0};  // the run's end on Clock, in nanoseconds; 0: none
// Held by whole work; the watcher takes it before it ends the process, and
// never gives it back.
std::mutex wholeWork;
sigset_t beforeWholeWork;

constexpr auto pollInterval = std::chrono::milliseconds(5);

long long nanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The given window seen from a connection of the watcher's own, with no
// Xlib error handler to share. Its end is heard of from its parent, so that
// the window's own event masks stay as its owner and the run set them.
class WindowEnd {
public:
    ~WindowEnd() {
        if (connection) xcb_disconnect(connection);
    }
    void watch(unsigned long window) {
        id = static_cast<xcb_window_t>(window);
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            // The run's own connection tells of a lost display.
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
        gone = !tree;
        if (tree) {
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, tree->parent, XCB_CW_EVENT_MASK, &mask);
            std::free(tree);
            // Gone between the question and the watch: nothing would tell.
            xcb_query_tree_reply_t* again =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
            gone = !again;
            std::free(again);
        }
    }
    // Waits up to the interval for news of the window; true once it is gone.
    bool ended() {
        if (!connection) {
            std::this_thread::sleep_for(pollInterval);
            return gone;
        }
        pollfd readable = {xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(pollInterval.count()));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == id) {
                gone = true;
            }
            std::free(event);
        }
        return gone;
    }

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t id = 0;
    bool gone = false;
};

void watch(unsigned long givenWindow) {
    WindowEnd window;
    if (givenWindow) window.watch(givenWindow);
    for (;;) {
        if (standDown) return;
        const long long endAt = deadline;
        const bool timeUp = endAt != 0 && nanosecondsNow() >= endAt;
        const bool end = window.ended() || stopSignal != 0 || timeUp;
        if (!end) continue;
        const Clock::time_point giveUp =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(endGraceSeconds));
        while (!standDown && Clock::now() < giveUp) std::this_thread::sleep_for(pollInterval);
        if (standDown) return;
        wholeWork.lock();
        // What was printed goes out first, unless a frame holds the stream.
        if (ftrylockfile(stdout) == 0) {
            fflush_unlocked(stdout);
            funlockfile(stdout);
        }
        _exit(exitSuccess);
    }
}

// Descriptors 0, 1 and 2 that the parent closed would be taken by the
// first files and connections we open, and what we print would land in
// them: they are opened on /dev/null instead.
void openClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor, which is this one: those below are open.
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
}

}  // namespace

void catchStopSignals() {
    openClosedStandardDescriptors();
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Restarted calls: the flag is read within a frame anyway.
    action.sa_flags = SA_RESTART;
    for (int signal : stopSignals) sigaction(signal, &action, nullptr);
    // A parent that ignores SIGCHLD has the kernel reap our children, and
    // none of our waits would ever hear how one ended; exec keeps that.
    std::signal(SIGCHLD, SIG_DFL);
    // A reader of our output that went away is no failure of the run: the
    // write fails, and what was asked (frames, the fire) is done anyway.
    std::signal(SIGPIPE, SIG_IGN);
    // A parent may block the stop signals across exec, so that none ends
    // us before this point; one that came meanwhile is taken now.
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : stopSignals) sigaddset(&stops, signal);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

void beginWholeWork() {
    wholeWork.lock();
    // Every signal held back, on this thread and (as it was started so) the
    // watcher's: a signal whose default ends the process waits too.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &beforeWholeWork);
}

void endWholeWork() {
    // What came meanwhile takes effect now.
    pthread_sigmask(SIG_SETMASK, &beforeWholeWork, nullptr);
    wholeWork.unlock();
}

bool stopRequested() { return stopSignal != 0; }

bool stopFollows() {
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(1);
    while (!stopRequested() && Clock::now() < giveUp) std::this_thread::sleep_for(pollInterval);
    return stopRequested();
}

void watchForStop(unsigned long givenWindow) {
    if (watching.exchange(true)) return;
    // The watcher takes no signal: they all go to the run's thread, where
    // whole work can hold them back.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread(watch, givenWindow).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void watchRunFrames(double seconds) {
    // Past a century the run's time is as good as endless.
    if (seconds > 0.0 && seconds < 3.2e9) {
        deadline = nanosecondsNow() + static_cast<long long>(seconds * 1e9);
    }
}

void stopWatching() { standDown = true; }

void releaseStopSignals() {
    for (int signal : stopSignals) std::signal(signal, SIG_DFL);
}
