// Full screen on a desktop of several monitors: every monitor shows the
// fire over its own part of the desktop, at its own size and lined up with
// what was there, and the parts of the root that no monitor shows stay
// bare. Run on Xorg with the dummy driver, whose video outputs are real
// monitors, and on Xvfb, where this test splits the one screen into two
// monitors of the server's monitor list (as xrandr --setmonitor does).
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/careless_parent.h"
#include "tests/support/eventually.h"
#include "fixtures/host_process.h"
#include "fixtures/host_windows.h"
#include "fixtures/root_picture.h"
#include "tests/support/temporary_config.h"

namespace {

// Whether a tracer holds this process.
bool tracedItself() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    }
    return false;
}

const Rgb kGrey = {128, 128, 128};
constexpr int kBlock = 32;

struct Monitor {
    int x;
    int y;
    int width;
    int height;
};

class EveryMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.open());
        monitors = listMonitors();
        if (monitors.size() < 2) splitTheScreen();
        ASSERT_GE(monitors.size(), 2u);
    }
    void TearDown() override {
        for (Atom name : madeMonitors) XRRDeleteMonitor(root.display, DefaultRootWindow(root.display), name);
        XSync(root.display, False);
    }

    std::vector<Monitor> listMonitors() {
        std::vector<Monitor> found;
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(root.display, DefaultRootWindow(root.display), True, &count);
        for (int i = 0; i < count; ++i) found.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
        if (info) XRRFreeMonitors(info);
        return found;
    }

    // The left half, full height, takes over the screen's one output; the
    // right half, only its upper half, leaves the bottom right to no one.
    void splitTheScreen() {
        Display* display = root.display;
        const Window window = DefaultRootWindow(display);
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, window);
        ASSERT_TRUE(resources && resources->noutput >= 1);
        RROutput output = resources->outputs[0];
        const int half = root.width / 2;
        XRRMonitorInfo left = {};
        left.name = XInternAtom(display, "PYRELUME-TEST-LEFT", False);
        left.width = half;
        left.height = root.height;
        left.mwidth = 100;
        left.mheight = 100;
        left.noutput = 1;
        left.outputs = &output;
        XRRMonitorInfo right = left;
        right.name = XInternAtom(display, "PYRELUME-TEST-RIGHT", False);
        right.x = half;
        right.width = root.width - half;
        right.height = root.height / 2;
        right.noutput = 0;
        right.outputs = nullptr;
        XRRSetMonitor(display, window, &left);
        XRRSetMonitor(display, window, &right);
        madeMonitors = {left.name, right.name};
        XRRFreeScreenResources(resources);
        XSync(display, False);
        monitors = listMonitors();
    }

    bool onAMonitor(int x, int y) const {
        for (const Monitor& m : monitors) {
            if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) return true;
        }
        return false;
    }

    // Every monitor covered by one of the host's windows, exactly.
    bool everyMonitorCovered() {
        const std::vector<ShownWindow> shown = hostWindowsShown(root.display);
        for (const Monitor& m : monitors) {
            bool covered = false;
            for (const ShownWindow& w : shown) {
                covered = covered || (w.x == m.x && w.y == m.y && w.width == m.width && w.height == m.height);
            }
            if (!covered) return false;
        }
        return shown.size() == monitors.size();
    }

    void coverAndUncover(const Rgb& colour) {
        Display* display = root.display;
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixel =
            RootPicture::pixelValue(DefaultVisual(display, DefaultScreen(display)), colour);
        const Window cover = XCreateWindow(display, DefaultRootWindow(display), 0, 0,
                                           static_cast<unsigned>(root.width), static_cast<unsigned>(root.height),
                                           0, CopyFromParent, InputOutput, CopyFromParent,
                                           CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, cover);
        XSync(display, False);
        XDestroyWindow(display, cover);
        XSync(display, False);
    }

    RootPicture root;
    std::vector<Monitor> monitors;
    std::vector<Atom> madeMonitors;
};

TEST_F(EveryMonitor, EachBurnsItsOwnPartOfTheDesktop) {
    const TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    const BlockPicture picture{kBlock};
    ASSERT_TRUE(root.paint(picture));

    // Slow fronts, and only one for the first five seconds.
    RunningProcess host;
    ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--setting",
                            "BurnSpeed=5", "--setting", "BurnDelay=50"},
                           {"XDG_CONFIG_HOME=" + config.path()}));
    // A full-screen window shows once its desktop is grabbed.
    ASSERT_TRUE(eventually([&] { return everyMonitorCovered(); }))
        << hostWindowsShown(root.display).size() << " windows for " << monitors.size() << " monitors";
    // Now the root turns grey, and a grey cover, put over everything and
    // taken away, leaves grey in every window: what shows the picture after
    // that was drawn since.
    ASSERT_TRUE(root.paint([](int, int) { return kGrey; }));
    coverAndUncover(kGrey);

    std::vector<ScreenPoint> bare;
    picture.forEachCentre(0, 0, root.width, root.height, [&](int x, int y) {
        if (!onAMonitor(x, y)) bare.push_back({x, y, kGrey});
    });
    ASSERT_FALSE(bare.empty()) << "the layout leaves part of the root to no monitor";
    std::string report;
    EXPECT_EQ(root.matching(bare, report), bare.size()) << "nothing covers the bare root: " << report;
    for (const Monitor& m : monitors) {
        std::vector<ScreenPoint> points;
        picture.forEachCentre(m.x, m.y, m.width, m.height,
                              [&](int x, int y) { points.push_back({x, y, picture(x, y)}); });
        EXPECT_TRUE(eventually([&] { return root.showsMostly(points, report); }))
            << "monitor " << m.width << "x" << m.height << "+" << m.x << "+" << m.y << ": " << report;
    }

    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(60.0), 0);
    EXPECT_TRUE(hostWindowsShown(root.display).empty()) << "every monitor's run has ended";
}

// A monitor's run that cannot take its stop at once must not keep the
// others, and so the screen, for ever: a stopped one is let run again to
// end cleanly; one held by a debugger is killed after a grace period.
TEST_F(EveryMonitor, AMonitorRunThatIsHeldDoesNotKeepTheOthers) {
    for (const bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "held by a tracer" : "stopped");
        if (traced && tracedItself()) {
            // A process has one tracer: where this run is traced (the
            // fresh-machine check records the plain run), it cannot hold
            // the child. The sanitizer run, never traced, does.
            std::printf("held by a tracer: not tried, this run is traced itself\n");
            continue;
        }
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        RunningProcess host;
        ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH},
                               {"XDG_CONFIG_HOME=" + config.path()}));
        ASSERT_TRUE(eventually([&] { return everyMonitorCovered(); }));
        std::vector<pid_t> parents = childrenOf(getpid());
        ASSERT_EQ(parents.size(), 1u);
        const std::vector<pid_t> runs = childrenOf(parents[0]);
        ASSERT_EQ(runs.size(), monitors.size());
        const pid_t held = runs[0];
        std::thread reaper;
        if (traced) {
            // Every thread held: any one left running would take the signal.
            std::vector<pid_t> threads;
            for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(held) + "/task")) {
                threads.push_back(std::stoi(task.path().filename().string()));
            }
            for (const pid_t thread : threads) {
                ASSERT_EQ(ptrace(PTRACE_SEIZE, thread, nullptr, nullptr), 0);
                ASSERT_EQ(ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr), 0);
                int status = 0;
                ASSERT_EQ(waitpid(thread, &status, __WALL), thread);
            }
            // Until the tracer has seen its end, the parent cannot; the
            // leader's end is told only after every other thread's.
            std::partition(threads.begin(), threads.end(), [held](pid_t thread) { return thread != held; });
            reaper = std::thread([threads] {
                for (const pid_t thread : threads) {
                    int status = 0;
                    while (waitpid(thread, &status, __WALL) == thread && !WIFEXITED(status) &&
                           !WIFSIGNALED(status)) {
                    }
                }
            });
        } else {
            kill(held, SIGSTOP);
        }
        host.signal(SIGTERM);
        // Not a measure of speed: before, the parent waited for ever.
        const int status = host.wait(30.0);
        if (reaper.joinable()) reaper.join();
        EXPECT_EQ(status, traced ? 1 : 0);
        EXPECT_TRUE(childrenOf(parents[0]).empty());
    }
}

// A parent that ignores SIGCHLD has the kernel reap the monitors' runs
// unheard of: the saver must still end when its time is up or a stop
// comes, and never signal an id that another process may have taken.
TEST_F(EveryMonitor, RunsEndWhateverTheParentDidWithSigchld) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "its time up");
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        CarelessParent host;
        std::vector<std::string> arguments = {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH};
        if (!stopped) arguments.insert(arguments.end(), {"--seconds", "3"});
        ASSERT_TRUE(host.start({true, {}, false, -1, -1}, arguments, {"XDG_CONFIG_HOME=" + config.path()}));
        ASSERT_TRUE(eventually([&] { return everyMonitorCovered(); })) << host.output();
        const std::vector<pid_t> runs = childrenOf(host.id());
        EXPECT_EQ(runs.size(), monitors.size());
        if (stopped) host.signal(SIGTERM);
        // Not a measure of speed: before, the parent waited for ever.
        EXPECT_EQ(host.wait(loadScaled(30.0)), 0) << host.output();
        EXPECT_TRUE(eventually([&] { return !everyMonitorCovered(); }, 10.0));
    }
}

}  // namespace
