// The host under the real saver daemons that save no picture of the
// desktop, mate-screensaver and xsecurelock, run as the test's own
// unprivileged user on Xorg with the dummy driver and its several monitors.
// The screen shows one colour; the desktop's wallpaper, published on the
// root as background setters publish it, is a picture of blocks: every
// monitor must show its own part of the blocks, lined up, then fire over
// them, and never the screen. With no wallpaper published: white, and the
// host says so. mate-screensaver finds the host through the package's own
// savers' entry, and its deactivation ends every host with status 0.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/root_picture.h"
#include "tests/support/eventually.h"
#include "tests/support/saver_user.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlock = 32;
const Rgb kWhite = {255, 255, 255};
const Rgb kScreen = {90, 140, 60};  // what the screen shows: never to be burned
constexpr const char* kWallpaperLine = "pyrelume-host: desktop picture from the desktop's wallpaper (_XROOTPMAP_ID)";
constexpr const char* kWhiteLine = "pyrelume-host: desktop picture from nowhere";

class WithoutTheDaemonsPicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!user.make(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(severalMonitors(root, monitors, why)) << why;
        ASSERT_TRUE(root.paint([](int, int) { return kScreen; }));
        // The hack as a daemon starts it, through the status recorder, with
        // fronts slow enough that a frame with part of the wallpaper burnt
        // lasts longer than a look at every monitor takes. mate-screensaver
        // starts its hacks in an environment of its own making: the
        // sanitizers' settings of this run go with the hack.
        std::string hack = "#!/bin/sh\n";
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) hack += "export " + std::string(name) + "='" + value + "'\n";
        }
        hack += "exec " + user.recorder + " " + log() + " " + user.host +
                " \"$@\" --run-setting BurnSpeed=25 --run-setting BurnDelay=2\n";
        ASSERT_TRUE(user.write("hack", hack));
        ASSERT_EQ(chmod((user.home + "/hack").c_str(), 0755), 0);
    }
    void TearDown() override { endProcessesOf(user.host); }

    std::string log() const { return user.home + "/host.log"; }

    std::vector<ScreenPoint> shownOn(const Monitor& m, bool wallpaper) const {
        std::vector<ScreenPoint> points;
        picture.forEachCentre(m.x, m.y, m.width, m.height,
                              [&](int x, int y) { points.push_back({x, y, wallpaper ? picture(x, y) : kWhite}); });
        return points;
    }

    // Every host says where its picture comes from; every monitor shows it,
    // lined up, and for the wallpaper then fire over it. The milliseconds
    // from the start until every monitor showed its picture are recorded.
    void expectShown(bool wallpaper, Clock::time_point start, const char* daemon) {
        const char* line = wallpaper ? kWallpaperLine : kWhiteLine;
        std::string report;
        EXPECT_TRUE(eachMonitorOnce(monitors, [&](const Monitor& m) { return root.showsMostly(shownOn(m, wallpaper), report); }))
            << report << "\n" << readFile(log());
        const long shown = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        std::printf("%s: %s on every monitor %ld ms after the start\n", daemon, wallpaper ? "wallpaper" : "white", shown);
        RecordProperty("shown_ms", static_cast<int>(shown));
        EXPECT_TRUE(eventually([&] { return countOf(readFile(log()), line) == monitors.size(); })) << readFile(log());
        EXPECT_EQ(countOf(readFile(log()), "pyrelume-host: desktop picture"), monitors.size()) << readFile(log());
        if (!wallpaper) return;
        EXPECT_TRUE(eachMonitorOnce(monitors, [&](const Monitor& m) {
            const std::vector<ScreenPoint> points = shownOn(m, true);
            const size_t alike = root.matching(points, report);
            return alike * 10 < points.size() * 9 && alike * 2 > points.size();
        })) << "no fire over the wallpaper: " << report;
    }

    // One host per monitor, each ended by the daemon with status 0.
    void expectEndedWithStatusZero() {
        EXPECT_TRUE(eventually([&] { return processesOf(user.host).empty(); }, 30.0)) << "hosts left";
        EXPECT_TRUE(eventually([&] { return countOf(readFile(log()), "exit ") == monitors.size(); }, 30.0))
            << readFile(log());
        EXPECT_EQ(countOf(readFile(log()), "exit 0\n"), monitors.size()) << readFile(log());
    }

    SaverUser user;
    RootPicture root;
    std::vector<Monitor> monitors;
    const BlockPicture picture{kBlock};
};

// mate-screensaver as a MATE session runs it: its own D-Bus session, its
// settings in dconf, its savers listed from the desktop entries under
// XDG_DATA_DIRS. It starts only hacks in its known folders, so the test's
// hack is bound over Debian's hack folder, for the daemon alone.
class UnderMateScreensaver : public WithoutTheDaemonsPicture {
protected:
    void TearDown() override {
        if (daemonStarted) {
            endProcessesOf("/usr/bin/mate-screensaver");
            endProcessesOf("/usr/libexec/dconf-service");
            endProcessesOf("/usr/bin/dbus-daemon");
        }
        WithoutTheDaemonsPicture::TearDown();
    }

    // A command as the user, in the session.
    std::vector<std::string> session(std::vector<std::string> command) const {
        std::vector<std::string> line = {"XDG_DATA_DIRS=" + user.home + "/data:/usr/share",
                                         "XDG_RUNTIME_DIR=" + user.home + "/run",
                                         "XDG_CACHE_HOME=" + user.home + "/.cache",
                                         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + user.home + "/bus",
                                         "NO_AT_BRIDGE=1", "GTK_A11Y=none"};
        line.insert(line.end(), command.begin(), command.end());
        return user.as(line);
    }
    int run(std::vector<std::string> command) const { return runProcess(session(command)).status; }

    void startDaemon() {
        // The package's entry as it installs it, and the hack where the entry starts it.
        std::error_code failure;
        fs::create_directories(user.home + "/data/applications/screensavers", failure);
        fs::create_directories(user.home + "/hacks", failure);
        fs::create_directories(user.home + "/run", failure);
        fs::copy_file(PYRELUME_SAVER_ENTRY_PATH, user.home + "/data/applications/screensavers/pyrelume.desktop", failure);
        fs::copy_file(user.home + "/hack", user.home + "/hacks/pyrelume", failure);
        ASSERT_FALSE(failure) << failure.message();
        ASSERT_EQ(chmod((user.home + "/run").c_str(), 0700), 0);
        ASSERT_EQ(runProcess({"/usr/bin/chown", "-R", std::string(kUser) + ":", user.home}).status, 0);

        ASSERT_TRUE(bus.start(session({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       "--address=unix:path=" + user.home + "/bus"})));
        daemonStarted = true;
        ASSERT_TRUE(eventually([&] { return fs::exists(user.home + "/bus"); })) << "no session bus";
        for (const std::vector<std::string>& setting :
             {std::vector<std::string>{"themes", "['screensavers-pyrelume']"}, {"mode", "single"},
              {"lock-enabled", "false"}}) {
            ASSERT_EQ(run({"gsettings", "set", "org.mate.screensaver", setting[0], setting[1]}), 0) << setting[0];
        }
        std::vector<std::string> line = {"/usr/bin/unshare", "--mount", "--", "/bin/sh", "-c",
                                         "mount --bind \"$0\" /usr/libexec/xscreensaver && exec \"$@\"",
                                         user.home + "/hacks"};
        for (const std::string& part : session({"mate-screensaver", "--no-daemon"})) line.push_back(part);
        ASSERT_TRUE(daemon.start(line));
        ASSERT_TRUE(eventually([&] { return run({"mate-screensaver-command", "--query"}) == 0; }))
            << "the daemon never answered";
    }

    RunningProcess bus;
    RunningProcess daemon;
    bool daemonStarted = false;
};

// Its theme named in the settings, the daemon finds the host through the
// package's entry (else it starts nothing: "No command set for job").
TEST_F(UnderMateScreensaver, FindsPyrelumeAndEveryMonitorBurnsTheWallpaper) {
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    ASSERT_TRUE(root.publishWallpaper(picture));
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(run({"mate-screensaver-command", "--activate"}), 0);
    expectShown(true, start, "mate-screensaver");
    EXPECT_EQ(processesOf(user.host).size(), monitors.size());

    ASSERT_EQ(run({"mate-screensaver-command", "--deactivate"}), 0);
    expectEndedWithStatusZero();
}

class LockedByXSecureLock : public WithoutTheDaemonsPicture,
                                         public ::testing::WithParamInterface<bool> {};

// The locker saves no picture, and a locked screen shows nothing of what
// was on it: the wallpaper, or white.
TEST_P(LockedByXSecureLock, EveryMonitorBurnsTheWallpaperElseWhite) {
    const bool wallpaper = GetParam();
    if (wallpaper) {
        ASSERT_TRUE(root.publishWallpaper(picture));
    }
    RunningProcess locker;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(locker.start(user.as({"env", "XSECURELOCK_SAVER=" + user.home + "/hack", "xsecurelock"})));
    struct EndLeftovers {
        ~EndLeftovers() { endProcessesOf("/usr/bin/xsecurelock"); }
    } leftovers;
    expectShown(wallpaper, start, "xsecurelock");
    EXPECT_TRUE(eventually([&] { return processesOf(user.host).size() == monitors.size(); }));

    const std::set<pid_t> lockers = processesOf("/usr/bin/xsecurelock");
    ASSERT_EQ(lockers.size(), 1u);
    kill(*lockers.begin(), SIGTERM);
    expectEndedWithStatusZero();
    EXPECT_GE(locker.wait(10.0), 0);
}

INSTANTIATE_TEST_SUITE_P(Published, LockedByXSecureLock, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Wallpaper" : "None");
                         });

}  // namespace
