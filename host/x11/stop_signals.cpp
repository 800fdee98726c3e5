// The stop signals on Linux, and the watcher that ends a run which does
// not end by itself once it should: a frame can be slow (a huge window, a
// slow renderer), as can a picture's decoding or the module's setup.
#include "host/host_system.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "host/exit_status.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a run has, once it should end, to end by itself before the
// watcher ends the process, with no teardown.
constexpr double endGraceSeconds = 0.25;

volatile std::sig_atomic_t stopSignal = 0;

void noteStop(int signal) { stopSignal = signal; }

// What the watcher is told by the run; it polls these.
std::atomic<bool> watching{false};
std::atomic<bool> standDown{false};
std::atomic<long long> deadline{0};  // the run's end on Clock, in nanoseconds; 0: none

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
        // What was printed goes out first, unless a frame holds the stream.
        if (ftrylockfile(stdout) == 0) {
            fflush_unlocked(stdout);
            funlockfile(stdout);
        }
        _exit(exitSuccess);
    }
}

}  // namespace

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Restarted calls: the flag is read within a frame anyway.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stopRequested() { return stopSignal != 0; }

void watchForStop(unsigned long givenWindow) {
    if (watching.exchange(true)) return;
    std::thread(watch, givenWindow).detach();
}

void watchRunFrames(double seconds) {
    // Past a century the run's time is as good as endless.
    if (seconds > 0.0 && seconds < 3.2e9) {
        deadline = nanosecondsNow() + static_cast<long long>(seconds * 1e9);
    }
}

void stopWatching() { standDown = true; }

void releaseStopSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}
