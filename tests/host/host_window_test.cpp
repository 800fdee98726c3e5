// The host in windows. A window that another program gives it (by option
// or in XSCREENSAVER_WINDOW) with no screenshot: it must burn the part of
// the desktop's wallpaper that the window covers, never the screen, follow
// the window's size, end cleanly on SIGTERM or SIGINT and leave the window
// and the settings as they were. Its own small windows
// (--preview, --window): their picture is the desktop without them.
//
// The first fire front comes half a second after the first frame; until
// then a frame is the grabbed picture exactly, and that is what is checked.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "fixtures/host_process.h"
#include "fixtures/host_windows.h"
#include "fixtures/root_picture.h"
#include "tests/support/saver_window.h"
#include "tests/support/temporary_config.h"

namespace {

const Rgb kGrey = {128, 128, 128};

// Every file under a folder with its bytes and its change time.
std::map<std::string, std::string> snapshotOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat status = {};
        stat(entry.path().c_str(), &status);
        std::ostringstream text;
        text << status.st_mtim.tv_sec << "." << status.st_mtim.tv_nsec << " ";
        if (entry.is_regular_file()) text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[entry.path().string()] = text.str();
    }
    return files;
}

struct GivenWindowCase {
    const char* name;
    bool byVariable;  // XSCREENSAVER_WINDOW rather than --window-id
    int stopSignal;
};

class GivenWindow : public ::testing::TestWithParam<GivenWindowCase> {};

TEST_P(GivenWindow, BurnsWhatItCoversFollowsItsSizeAndEndsCleanly) {
    constexpr int kBlock = 32;
    constexpr int kLeft = 192;  // on block edges, 8 by 6 blocks
    constexpr int kTop = 160;
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;

    const TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + config.path()};
    // Settings of our own, stored by a run of their own: slow fronts.
    ASSERT_EQ(runProcess({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless",
                          "--frames", "1", "--out", config.path() + "/frames", "--setting",
                          "BurnSpeed=5"},
                         environment)
                  .status,
              0);
    const std::string registry = config.path() + "/registry";
    const auto settingsBefore = snapshotOf(registry);
    ASSERT_FALSE(settingsBefore.empty());

    // The screen shows grey, the desktop's wallpaper is the blocks: what
    // the host shows of them came from the wallpaper, not the screen.
    RootPicture root;
    const BlockPicture picture{kBlock};
    ASSERT_TRUE(root.paint([](int, int) { return kGrey; }));
    ASSERT_TRUE(root.publishWallpaper(picture));
    Display* display = root.display;
    const Window window = makeSaverWindow(display, kLeft, kTop, kWidth, kHeight);
    ASSERT_NE(window, 0u) << "no visual of the screen's depth that can show OpenGL";
    XMapWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(root.screenAt(kLeft + 40, kTop + 40), kGrey);

    const GivenWindowCase& c = GetParam();
    std::vector<std::string> arguments = {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH};
    std::vector<std::string> variables = environment;
    if (c.byVariable) {
        variables.push_back("XSCREENSAVER_WINDOW=" + hexId(window));
    } else {
        arguments.push_back("--window-id");
        arguments.push_back(hexId(window));
    }
    RunningProcess host;
    ASSERT_TRUE(host.start(arguments, variables));
    // The host asks to hear of the window's size once its setup, and so its
    // grab, is done.
    ASSERT_TRUE(eventually([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) &&
               (attributes.all_event_masks & StructureNotifyMask) != 0;
    }));

    // The owner doubles the window's size. The grab holds the wallpaper the
    // window covered; drawn over the new size, each block of it is twice as large.
    XResizeWindow(display, window, 2 * kWidth, 2 * kHeight);
    XSync(display, False);
    std::vector<ScreenPoint> points;
    picture.forEachCentre(kLeft, kTop, kWidth, kHeight, [&](int x, int y) {
        points.push_back({kLeft + 2 * (x - kLeft), kTop + 2 * (y - kTop), picture(x, y)});
    });
    std::string miss;
    EXPECT_TRUE(eventually([&] { return root.matching(points, miss) == points.size(); })) << miss;

    host.signal(c.stopSignal);
    EXPECT_EQ(host.wait(60.0), 0);

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable) << "the window is still shown";
    EXPECT_EQ(attributes.x, kLeft) << "and was never moved";
    EXPECT_EQ(attributes.y, kTop);
    EXPECT_EQ(attributes.width, 2 * kWidth);
    EXPECT_EQ(attributes.height, 2 * kHeight);
    EXPECT_EQ(snapshotOf(registry), settingsBefore) << "the settings are untouched";
    XDestroyWindow(display, window);
    XSync(display, False);
}

INSTANTIATE_TEST_SUITE_P(
    GivenBy, GivenWindow,
    ::testing::Values(GivenWindowCase{"OptionEndedBySigterm", false, SIGTERM},
                      GivenWindowCase{"SaverVariableEndedBySigint", true, SIGINT}),
    [](const ::testing::TestParamInfo<GivenWindowCase>& param) { return std::string(param.param.name); });

// The host asks to hear of the window's size once its frames begin.
bool framesBegun(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           (attributes.all_event_masks & StructureNotifyMask) != 0;
}

// A given window that cannot be drawn, or stops being drawable: the run
// ends with one line that says why, never with a crash.
TEST(GivenWindowLimits, UnusableWindowsEndTheRunWithTheirReason) {
    struct LimitCase {
        const char* name;
        bool inputOnly;
        int width;        // at the start
        int height;
        int laterWidth;   // once the frames run; 0: kept
        int laterHeight;
        const char* message;
    };
    // Any X client can make its window this large; Mesa's software renderer
    // draws at most 16384 on a side.
    const std::vector<LimitCase> cases = {
        {"input only", true, 64, 48, 0, 0, "the window is InputOnly, which nothing can be drawn in"},
        {"too large from the start", false, 32767, 32767, 0, 0,
         "the window is 32767x32767, larger than OpenGL here can draw"},
        {"made too large while drawn", false, 256, 192, 32767, 32767,
         "the window is 32767x32767, larger than OpenGL here can draw"},
    };
    RootPicture root;
    ASSERT_TRUE(root.open());
    Display* display = root.display;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryConfig config;
        Window window = 0;
        if (c.inputOnly) {
            window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, c.width, c.height, 0, 0,
                                   InputOnly, CopyFromParent, 0, nullptr);
        } else {
            window = makeSaverWindow(display, 0, 0, c.width, c.height);
        }
        ASSERT_NE(window, 0u);
        XMapWindow(display, window);
        XSync(display, False);
        ProcessResult result;
        std::thread host([&] {
            result = runProcess({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--window-id",
                                 hexId(window), "--seconds", "30"},
                                {"XDG_CONFIG_HOME=" + config.path()});
        });
        if (c.laterWidth) {
            EXPECT_TRUE(eventually([&] { return framesBegun(display, window); }));
            XResizeWindow(display, window, c.laterWidth, c.laterHeight);
            XSync(display, False);
        }
        host.join();
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        XDestroyWindow(display, window);
        XSync(display, False);
    }
}

// However long a frame takes, a stop signal, the end of the run's time and
// the window's destruction end the run at once, with status 0. Here frames
// take for ever: the test holds the X server, which answers no one else.
TEST(GivenWindowLimits, StopsAreHonouredWhileAFrameHangs) {
    enum class Stop { signal, runTime, windowDestroyed };
    struct StopCase {
        const char* name;
        Stop stop;
    };
    const std::vector<StopCase> cases = {
        {"stop signal", Stop::signal}, {"run's time", Stop::runTime}, {"window destroyed", Stop::windowDestroyed}};
    RootPicture root;
    ASSERT_TRUE(root.open());
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Display* display = root.display;
        const TemporaryConfig config;
        const Window window = makeSaverWindow(display, 0, 0, 160, 120);
        ASSERT_NE(window, 0u);
        XMapWindow(display, window);
        XSync(display, False);
        RunningProcess host;
        ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--window-id",
                                hexId(window), "--seconds", c.stop == Stop::runTime ? "3" : "600"},
                               {"XDG_CONFIG_HOME=" + config.path()}));
        ASSERT_TRUE(eventually([&] { return framesBegun(display, window); }));
        // A few frames, and the host's watch on the window in place.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        XGrabServer(display);
        XSync(display, False);
        if (c.stop == Stop::signal) host.signal(SIGTERM);
        if (c.stop == Stop::windowDestroyed) {
            XDestroyWindow(display, window);
            XSync(display, False);
        }
        // Not a measure of speed: held, the host would never end by itself.
        const int status = host.wait(15.0);
        XUngrabServer(display);
        XSync(display, False);
        EXPECT_EQ(status, 0);
        if (c.stop != Stop::windowDestroyed) XDestroyWindow(display, window);
        XSync(display, False);
    }
}

// The owner may destroy its window at any moment, also in the midst of a
// frame. Mesa's software renderer, asked to draw into a window that is gone,
// sizes its buffers from uninitialised values and corrupts the heap, so the
// host must never let OpenGL ask the window for its size (GetGeometry). The
// server is held while the window goes: the host's request that waits then
// meets the window gone, wherever in a frame it was. All the clients' errors
// are recorded to see which requests met it.
TEST(GivenWindowLimits, OpenGLNeverMeetsTheWindowGone) {
    RootPicture root;
    ASSERT_TRUE(root.open());
    Display* display = root.display;
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(display, &major, &minor)) GTEST_SKIP() << "the server does not record";
    Display* recording = XOpenDisplay(DisplayString(display));
    ASSERT_NE(recording, nullptr);
    XRecordRange* range = XRecordAllocRange();
    range->errors.first = BadRequest;
    range->errors.last = BadImplementation;
    XRecordClientSpec everyone = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(display, 0, &everyone, 1, &range, 1);
    XFree(range);
    struct Met {
        Window window = 0;
        std::vector<int> requests;  // the major opcodes of the errors that named the window
    } met;
    XSync(display, False);
    ASSERT_TRUE(XRecordEnableContextAsync(recording, context,
                                          [](XPointer closure, XRecordInterceptData* data) {
                                              Met& seen = *reinterpret_cast<Met*>(closure);
                                              if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xError)) {
                                                  const xError* error = reinterpret_cast<const xError*>(data->data);
                                                  if (error->type == X_Error && error->resourceID == seen.window) {
                                                      seen.requests.push_back(error->majorCode);
                                                  }
                                              }
                                              XRecordFreeData(data);
                                          },
                                          reinterpret_cast<XPointer>(&met)));
    // Each round catches the host at another point of its frame.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TemporaryConfig config;
        const Window window = makeSaverWindow(display, 0, 0, 320, 240);
        ASSERT_NE(window, 0u);
        XMapWindow(display, window);
        XSync(display, False);
        met.window = window;
        RunningProcess host;
        ASSERT_TRUE(host.start({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--window-id", hexId(window)},
                               {"XDG_CONFIG_HOME=" + config.path()}));
        ASSERT_TRUE(eventually([&] { return framesBegun(display, window); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + 97 * round));
        XGrabServer(display);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XDestroyWindow(display, window);
        XUngrabServer(display);
        XSync(display, False);
        const int status = host.wait(30.0);
        EXPECT_EQ(status, 0) << "128 + 6: the heap was found corrupted";
        // The host's errors came before its end; a moment for them to arrive.
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XRecordProcessReplies(recording);
        for (int request : met.requests) EXPECT_NE(request, X_GetGeometry) << "OpenGL asked the window gone for its size";
        met.requests.clear();
    }
    XRecordDisableContext(display, context);
    XRecordFreeContext(display, context);
    XSync(display, False);
    XRecordProcessReplies(recording);
    XCloseDisplay(recording);
}

struct OwnWindowCase {
    const char* name;
    std::vector<std::string> options;
    int width;
    int height;
};

class OwnWindow : public ::testing::TestWithParam<OwnWindowCase> {};

// The whole desktop, shrunk into the window: every block where it belongs,
// those that the window itself covers included.
TEST_P(OwnWindow, ShowsTheDesktopWithoutItself) {
    const TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    RootPicture root;
    const BlockPicture picture{64};
    ASSERT_TRUE(root.paint(picture));

    const OwnWindowCase& c = GetParam();
    std::vector<std::string> arguments = {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    RunningProcess host;
    ASSERT_TRUE(host.start(arguments, {"XDG_CONFIG_HOME=" + config.path()}));

    std::vector<ShownWindow> shown;
    ASSERT_TRUE(eventually([&] {
        shown = hostWindowsShown(root.display);
        return shown.size() == 1;
    }));
    const ShownWindow& window = shown[0];
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
    std::vector<ScreenPoint> points;
    picture.forEachCentre(0, 0, root.width, root.height, [&](int x, int y) {
        points.push_back({window.x + x * window.width / root.width,
                          window.y + y * window.height / root.height, picture(x, y)});
    });
    std::string miss;
    EXPECT_TRUE(eventually([&] { return root.matching(points, miss) == points.size(); })) << miss;

    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(60.0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OwnWindow,
    ::testing::Values(OwnWindowCase{"Preview", {"--preview"}, 320, 240},
                      OwnWindowCase{"PreviewOfAGivenSize", {"--preview", "400x300"}, 400, 300},
                      OwnWindowCase{"Window", {"--window", "480x360"}, 480, 360}),
    [](const ::testing::TestParamInfo<OwnWindowCase>& param) { return std::string(param.param.name); });

}  // namespace
