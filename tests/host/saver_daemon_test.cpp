// The host under the real saver daemons that Debian ships, run as an
// unprivileged user of the test's own (xscreensaver starts no hack as
// root), on Xorg with the dummy driver and its several monitors, with a
// known desktop: what each monitor shows, with desktop pictures on and off
// and by either way of getting the daemon's picture; that the daemon never
// has to restart the host; that deactivation ends it with status 0; a
// settings panel's preview; and xsecurelock's -root start.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/eventually.h"
#include "fixtures/host_process.h"
#include "fixtures/root_picture.h"
#include "tests/support/saver_user.h"

namespace {

constexpr int kBlock = 32;
const Rgb kWhite = {255, 255, 255};
const Rgb kBlack = {0, 0, 0};

// How the host gets the daemon's picture, and whether the user allows it.
struct DaemonCase {
    const char* name;
    bool imageTool;       // false: the screenshot read directly
    bool desktopAllowed;  // grabDesktopImages
};

class UnderXScreenSaver : public ::testing::TestWithParam<DaemonCase> {
protected:
    void SetUp() override {
        std::string why;
        if (!user.make(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(severalMonitors(root, monitors, why)) << why;
        ASSERT_TRUE(root.paint(picture));
    }
    void TearDown() override {
        if (daemonStarted) {
            runProcess(user.as({"xscreensaver-command", "-exit"}));
            daemon.wait(10.0);
            endProcessesOf("/usr/bin/xscreensaver");
            endProcessesOf(user.host);
            if (HasFailure()) std::printf("the daemon said:\n%s\n", lastLines(readFile(daemonLog()), 40).c_str());
        }
    }

    // The daemon, running the host (through the status recorder) as its
    // one hack on every monitor, its window blank before and after.
    void startDaemon(const DaemonCase& c) {
        std::string program = user.recorder + " " + statusPath();
        if (!c.imageTool) program += " env PYRELUME_IMAGE_TOOL=";
        // Fronts slow enough that a frame with part of the desktop burnt
        // lasts longer than a look at every monitor takes (at full speed a
        // fast one scorches a monitor within a second), and one every 5 or
        // 6 s: a first front that starts off a monitor shows nothing there.
        program += " " + user.host + " --root --run-setting BurnSpeed=25 --run-setting BurnDelay=2";
        ASSERT_TRUE(user.write(".xscreensaver",
                               std::string("mode:\tone\nselected:\t0\ntimeout:\t0:30:00\nlock:\tFalse\n"
                                           "fade:\tFalse\nunfade:\tFalse\nsplash:\tFalse\n"
                                           "grabDesktopImages:\t") +
                                   (c.desktopAllowed ? "True" : "False") +
                                   "\nchooseRandomImages:\tFalse\nprograms:\t\"Pyrelume\" " + program + " \\n\n"));
        // The daemon's account of itself goes to a file, shown only when a
        // case fails, so that the failure's own lines stay in view.
        ASSERT_TRUE(daemon.start(user.as({"/bin/sh", "-c", "exec \"$@\" >>\"$0\" 2>&1", daemonLog(),
                                          "xscreensaver", "-no-splash", "-verbose"})));
        daemonStarted = true;
        ASSERT_TRUE(eventually([&] { return runProcess(user.as({"xscreensaver-command", "-time"})).status == 0; }))
            << "the daemon never answered";
    }

    void command(const char* what) { ASSERT_EQ(runProcess(user.as({"xscreensaver-command", what})).status, 0); }

    std::string statusPath() const { return user.home + "/host.log"; }
    std::string daemonLog() const { return user.home + "/daemon.log"; }

    static std::string lastLines(const std::string& text, size_t count) {
        size_t at = text.size();
        for (size_t seen = 0; at > 0 && seen <= count; --at) {
            if (text[at - 1] == '\n') ++seen;
        }
        return text.substr(at);
    }
    // The hosts the daemon started.
    std::set<pid_t> hosts() const { return startedOf(user.host); }

    std::vector<ScreenPoint> desktopPoints(const Monitor& m) const {
        std::vector<ScreenPoint> points;
        picture.forEachCentre(m.x, m.y, m.width, m.height,
                              [&](int x, int y) { points.push_back({x, y, picture(x, y)}); });
        return points;
    }

    template <typename Condition>
    bool everyMonitorOnce(Condition condition) {
        return eachMonitorOnce(monitors, condition);
    }

    SaverUser user;
    RootPicture root;
    std::vector<Monitor> monitors;
    const BlockPicture picture{kBlock};
    RunningProcess daemon;
    bool daemonStarted = false;
};

TEST_P(UnderXScreenSaver, EveryMonitorShowsWhatTheUserAllowsThenFire) {
    const DaemonCase& c = GetParam();
    startDaemon(c);
    command("-activate");
    // Each host says where its picture comes from once it shows it.
    const char* source = !c.desktopAllowed && !c.imageTool ? "pyrelume-host: desktop pictures are off"
                         : c.imageTool ? "pyrelume-host: desktop picture from /usr/libexec/xscreensaver/xscreensaver-getimage"
                                       : "pyrelume-host: desktop picture from the daemon's screenshot";
    EXPECT_TRUE(eventually([&] { return countOf(readFile(statusPath()), source) == monitors.size(); }))
        << readFile(statusPath());
    std::string report;
    if (c.desktopAllowed) {
        // Each its own part of the desktop, lined up; then fire over it, in
        // frames that still show the rest of the desktop lined up. All the
        // monitors are watched at once: a front soon scorches what it passes.
        EXPECT_TRUE(everyMonitorOnce([&](const Monitor& m) {
            return root.showsMostly(desktopPoints(m), report);
        })) << report;
        EXPECT_TRUE(everyMonitorOnce([&](const Monitor& m) {
            const std::vector<ScreenPoint> points = desktopPoints(m);
            const size_t alike = root.matching(points, report);
            return alike * 10 < points.size() * 9 && alike * 2 > points.size();
        })) << "no fire over the desktop: " << report;
    } else if (!c.imageTool) {
        // The module's plain white background, never the desktop.
        EXPECT_TRUE(everyMonitorOnce([&](const Monitor& m) {
            std::vector<ScreenPoint> points = desktopPoints(m);
            for (ScreenPoint& point : points) point.colour = kWhite;
            return root.showsMostly(points, report);
        })) << report;
    } else {
        for (const Monitor& m : monitors) {
            SCOPED_TRACE("monitor " + std::to_string(m.width) + "x" + std::to_string(m.height) + "+" +
                         std::to_string(m.x) + "+" + std::to_string(m.y));
            // The daemon's own substitute: neither the desktop nor black.
            const std::vector<ScreenPoint> points = desktopPoints(m);
            std::vector<ScreenPoint> black = points;
            for (ScreenPoint& point : black) point.colour = kBlack;
            EXPECT_TRUE(eventually([&] {
                std::string ignored;
                return root.matching(black, ignored) * 2 < black.size();
            })) << "the window stays black";
            EXPECT_LT(root.matching(points, report) * 5, points.size()) << "the desktop shows: " << report;
        }
    }
    // One host per monitor, started once: the daemon never restarts it.
    ASSERT_TRUE(eventually([&] { return hosts().size() == monitors.size(); })) << hosts().size() << " hosts";
    const std::set<pid_t> first = hosts();
    // Watched a while: a restart would show within a few seconds.
    EXPECT_FALSE(eventually([&] { return hosts() != first; }, 5.0)) << "the hosts were restarted";

    command("-deactivate");
    EXPECT_TRUE(eventually([&] { return hosts().empty(); }, 30.0)) << hosts().size() << " hosts left";
    EXPECT_TRUE(eventually([&] { return countOf(readFile(statusPath()), "exit ") == monitors.size(); }, 30.0));
    EXPECT_EQ(countOf(readFile(statusPath()), "exit 0\n"), monitors.size()) << readFile(statusPath());
}

INSTANTIATE_TEST_SUITE_P(Daemon, UnderXScreenSaver,
                         ::testing::Values(DaemonCase{"ImageToolDesktopOn", true, true},
                                           DaemonCase{"ScreenshotDesktopOn", false, true},
                                           DaemonCase{"ImageToolDesktopOff", true, false},
                                           DaemonCase{"ScreenshotDesktopOff", false, false}),
                         [](const ::testing::TestParamInfo<DaemonCase>& param) { return std::string(param.param.name); });

// Five rounds of activation and deactivation: every host ends with status 0
// and none is left. The first two end as the hosts start: the moment each
// can catch the stop (before that, as for any program, the kernel ends it),
// and a fifth of a second later, while it makes its picture and context.
class DaemonRounds : public UnderXScreenSaver {};

TEST_F(DaemonRounds, DeactivationEndsEveryHostWithStatusZero) {
    startDaemon(DaemonCase{"rounds", true, true});
    size_t started = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        command("-activate");
        ASSERT_TRUE(eventually([&] {
            const std::set<pid_t> now = hosts();
            if (now.size() != monitors.size()) return false;
            for (pid_t pid : now) {
                if (!catchesStop(pid)) return false;
            }
            return true;
        }));
        if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (round >= 2) std::this_thread::sleep_for(std::chrono::milliseconds(700 * round));
        // The hosts that are running now, or whose recorders are: those the
        // daemon started this round.
        const size_t before = countOf(readFile(statusPath()), "exit ");
        const size_t running = hosts().size();
        command("-deactivate");
        ASSERT_TRUE(eventually([&] { return hosts().empty(); }, 30.0)) << hosts().size() << " left";
        // The recorders write once their hosts have ended.
        EXPECT_TRUE(eventually([&] { return countOf(readFile(statusPath()), "exit ") - before >= running; }, 30.0))
            << countOf(readFile(statusPath()), "exit ") - before << " of " << running << " recorded";
        started += running;
    }
    const std::string log = readFile(statusPath());
    EXPECT_GE(started, monitors.size() * 4);
    EXPECT_EQ(countOf(log, "exit "), countOf(log, "exit 0\n")) << log;
    EXPECT_EQ(countOf(log, "is gone"), 0u) << log;
}

// A settings panel's preview: a small window carrying a screenshot of the
// whole screen, which the host reads directly (no image tool) at the
// window's place; the screen itself shows grey, so what shows the blocks
// came from the screenshot.
TEST(SettingsPanelPreview, ShowsTheWindowsPartOfTheScreenshot) {
    RootPicture root;
    ASSERT_TRUE(root.open());
    ASSERT_TRUE(root.paint([](int, int) { return Rgb{128, 128, 128}; }));
    Display* display = root.display;
    const int screen = DefaultScreen(display);
    const BlockPicture picture{kBlock};
    const Pixmap screenshot = XCreatePixmap(display, DefaultRootWindow(display), static_cast<unsigned>(root.width),
                                            static_cast<unsigned>(root.height),
                                            static_cast<unsigned>(DefaultDepth(display, screen)));
    GC gc = XCreateGC(display, screenshot, 0, nullptr);
    for (int y = 0; y < root.height; y += kBlock) {
        for (int x = 0; x < root.width; x += kBlock) {
            XSetForeground(display, gc, RootPicture::pixelValue(DefaultVisual(display, screen), picture(x, y)));
            XFillRectangle(display, screenshot, gc, x, y, kBlock, kBlock);
        }
    }
    XFreeGC(display, gc);
    // Off the blocks' grid, so a picture read from the window's corner
    // instead of its place would not line up.
    const Monitor preview = {200, 150, 320, 240};
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window window = XCreateWindow(display, DefaultRootWindow(display), preview.x, preview.y,
                                        static_cast<unsigned>(preview.width), static_cast<unsigned>(preview.height),
                                        0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False);
    XChangeProperty(display, window, property, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&screenshot), 1);
    XMapRaised(display, window);
    XSync(display, False);

    char pattern[] = "/tmp/pyrelume-preview-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    std::ofstream(home + "/.xscreensaver") << "grabDesktopImages:\tTrue\n";
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    RunningProcess host;
    // One slow front: the fire's frames, which follow the picture shown at
    // once, still show it seconds later.
    ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "-window-id", id, "--run-setting",
                            "BurnSpeed=5", "--run-setting", "BurnDelay=50"},
                           {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "PYRELUME_IMAGE_TOOL=", "XSCREENSAVER_WINDOW"}));
    std::vector<ScreenPoint> points;
    picture.forEachCentre(preview.x, preview.y, preview.width, preview.height,
                          [&](int x, int y) { points.push_back({x, y, picture(x, y)}); });
    std::string report;
    EXPECT_TRUE(eventually([&] { return root.showsMostly(points, report); })) << report;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(eventually([&] { return root.showsMostly(points, report); })) << report;
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(30.0), 0);
    XDestroyWindow(display, window);
    XFreePixmap(display, screenshot);
    XSync(display, False);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

// xsecurelock starts its saver with -root in a window of its own and
// restarts it whenever it ends; its picture is the grab, or a file.
TEST(UnderXSecureLock, RootStartRunsOnAndEndsWithTheLocker) {
    SaverUser user;
    RootPicture root;
    std::string why;
    if (!user.make(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(root.open());
    const size_t monitors = listMonitors(root.display).size();
    RunningProcess locker;
    ASSERT_TRUE(locker.start(user.as({"env", "XSECURELOCK_SAVER=" + user.host, "xsecurelock"})));
    struct EndLeftovers {
        std::string host;
        ~EndLeftovers() {
            endProcessesOf("/usr/bin/xsecurelock");
            endProcessesOf(host);
        }
    } leftovers{user.host};
    // One saver on each monitor.
    ASSERT_TRUE(eventually([&] { return processesOf(user.host).size() == monitors; }))
        << processesOf(user.host).size() << " savers for " << monitors << " monitors";
    const std::set<pid_t> first = processesOf(user.host);
    EXPECT_FALSE(eventually([&] { return processesOf(user.host) != first; }, 5.0)) << "the saver was restarted";

    const std::set<pid_t> lockers = processesOf("/usr/bin/xsecurelock");
    ASSERT_EQ(lockers.size(), 1u);
    kill(*lockers.begin(), SIGTERM);
    EXPECT_TRUE(eventually([&] { return processesOf(user.host).empty(); }, 30.0)) << "the saver outlived the locker";
    EXPECT_GE(locker.wait(10.0), 0);
}

}  // namespace
