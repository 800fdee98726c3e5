// The host end to end: it paints our default desktop on the test's X
// server, then runs the module headless for a few hundred frames. The
// frames must change as the fire burns, and the desktop must still show
// where nothing burns.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/x11/default_desktop.h"
#include "fixtures/host_process.h"
#include "tests/support/eventually.h"
#include "tests/support/png_picture.h"
#include "tests/support/temporary_config.h"

namespace {

// 9.6 s of fire at 0.04 s a frame: a second burner comes at 5.5 to 6.5 s,
// so a first one that happens to show little cannot fail the run.
constexpr int kFrames = 240;

// The share of pixels whose channels all lie within a tolerance.
double shareAlike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    size_t alike = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        bool close = true;
        for (int c = 0; c < 3; ++c) close = close && std::abs(a[i + c] - b[i + c]) <= tolerance;
        alike += close;
    }
    return static_cast<double>(alike) / static_cast<double>(a.size() / 3);
}

TEST(HostHeadless, BurnsOverTheDefaultDesktop) {
    // Our connection keeps the server from resetting (and dropping the
    // painted picture) between the host's runs.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));

    // Settings of our own (a burner every 5 to 6 seconds, fast fronts) and
    // the frames beside them, all removed afterwards.
    const TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    const std::string folder = config.path();

    ASSERT_EQ(runProcess({PYRELUME_HOST_PATH, "--paint-desktop"}).status, 0);
    ASSERT_EQ(runProcess({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless",
                          "--frames", std::to_string(kFrames), "--frame-time", "0.04", "--out",
                          folder + "/frames", "--setting", "BurnDelay=2", "--setting",
                          "BurnSpeed=70"})
                  .status,
              0);

    Picture first;
    Picture last;
    ASSERT_TRUE(readPng(framePath(folder + "/frames", 0), first));
    ASSERT_TRUE(readPng(framePath(folder + "/frames", kFrames - 1), last));
    ASSERT_EQ(first.width, width);
    ASSERT_EQ(first.height, height);
    const std::vector<uint8_t> desktop = drawDefaultDesktop(width, height);

    // Before the first burner (half a second of steps) the frame is the
    // desktop, stretched to a power-of-two texture and back.
    EXPECT_GT(shareAlike(first.rgb, desktop, 24), 0.95);
    // Fire has come: the last frame differs from the first in many places...
    EXPECT_LT(shareAlike(first.rgb, last.rgb, 24), 0.995);
    // ...and where nothing burns the desktop still shows.
    EXPECT_GT(shareAlike(last.rgb, desktop, 24), 0.6);

    XCloseDisplay(display);
}

// A stop signal ends a run off screen as it ends every run: between two
// frames, cleanly, with every frame written whole. A closed terminal's
// SIGHUP is a stop too.
TEST(HostHeadless, StopSignalEndsTheRunBetweenFrames) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(stop));
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        const std::string folder = config.path() + "/frames";
        const int asked = 1000000;
        RunningProcess host;
        ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless", "--window",
                                "64x48", "--frames", std::to_string(asked), "--out", folder}));
        // The first frame on disk: the run is in its frames. Any file would
        // not do, since the host's writability probe comes and goes before them.
        const auto hasFrame = [&] {
            for (const std::string& name : filesBelow(folder)) {
                if (name.rfind("frame_", 0) == 0) return true;
            }
            return false;
        };
        ASSERT_TRUE(eventually(hasFrame));
        host.signal(stop);
        ASSERT_EQ(host.wait(loadScaled(30.0)), 0);

        const std::vector<std::string> frames = filesBelow(folder);
        EXPECT_LT(frames.size(), static_cast<size_t>(asked));
        for (const std::string& name : frames) {
            Picture frame;
            ASSERT_TRUE(readPng(folder + "/" + name, frame)) << name;
            EXPECT_EQ(frame.width, 64);
            EXPECT_EQ(frame.height, 48);
        }
    }
}

}  // namespace
