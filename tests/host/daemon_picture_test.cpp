// The daemon's picture for a window it gives the host; where the daemon
// saved none, the desktop's wallpaper, else white. From hostile or broken
// sources: an image tool that hangs, ignores SIGTERM, writes garbage
// or fails; a screenshot of the wrong depth, or the window itself; a user's
// settings file that is a FIFO, huge, or one endless line; a window larger
// than OpenGL can draw. The run must end as asked, say which picture it
// burns, and show the best picture it has at once.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/root_picture.h"
#include "tests/support/careless_parent.h"
#include "tests/support/eventually.h"
#include "tests/support/saver_window.h"

namespace {

namespace fs = std::filesystem;

const Rgb kShot = {200, 40, 40};  // the screenshot's one colour
const Rgb kGrey = {128, 128, 128};

// An image tool that ignores SIGTERM, starts a child that does too, writes
// binary garbage to both its outputs and never ends.
constexpr char hangingTool[] =
    "#!/bin/sh\ntrap '' TERM\nsleep 1000 &\necho $! > \"$PYRELUME_TEST_DIR/child.pid\"\n"
    "echo $$ > \"$PYRELUME_TEST_DIR/tool.pid\"\nhead -c 4096 /dev/urandom\nhead -c 4096 /dev/urandom >&2\n"
    "echo TOOL-GARBAGE; echo TOOL-GARBAGE >&2\nwhile :; do wait; done\n";
constexpr char failingTool[] = "#!/bin/sh\ntouch \"$PYRELUME_TEST_DIR/tool.ran\"\nexit 1\n";

enum class Shot { none, sameDepth, depthOne, theWindow };
enum class UserFile { allows, fifo, huge, endlessLine };

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/pyrelume-picture-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name) << text;
        fs::permissions(path + "/" + name, fs::perms::owner_all);
        return path + "/" + name;
    }
    std::string path;
};

void writeUserFile(const Scratch& scratch, UserFile kind) {
    const std::string file = scratch.path + "/.xscreensaver";
    const std::string allow = "grabDesktopImages:\tTrue\n";
    switch (kind) {
    case UserFile::allows: scratch.write(".xscreensaver", allow); break;
    case UserFile::fifo: mkfifo(file.c_str(), 0600); break;
    // Past the bound, the allowing line at the end: the file is refused.
    case UserFile::huge: scratch.write(".xscreensaver", std::string(2 << 20, '!') + "\n" + allow); break;
    case UserFile::endlessLine: scratch.write(".xscreensaver", "grabDesktopImages:\tTrue" + std::string(8192, ' ') + "\n"); break;
    }
}

class DaemonPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.open());
        ASSERT_TRUE(root.paint([](int, int) { return kGrey; }));
    }
    void TearDown() override {
        if (window) XDestroyWindow(root.display, window);
        if (shot) XFreePixmap(root.display, shot);
        XSync(root.display, False);
    }

    // A daemon's window with a screenshot hung on it, or none.
    void makeWindow(int width, int height, Shot kind, int left = 0, int top = 0) {
        Display* display = root.display;
        window = makeSaverWindow(display, left, top, width, height);
        ASSERT_NE(window, 0u);
        if (kind == Shot::none) {
            XMapWindow(display, window);
            XSync(display, False);
            return;
        }
        const unsigned depth = kind == Shot::depthOne ? 1u : static_cast<unsigned>(DefaultDepth(display, 0));
        // The window's size, or the most of it that a screenshot needs.
        shot = XCreatePixmap(display, window, static_cast<unsigned>(std::min(width, 4096)),
                             static_cast<unsigned>(height), depth);
        GC gc = XCreateGC(display, shot, 0, nullptr);
        XSetForeground(display, gc, depth == 1 ? 1 : RootPicture::pixelValue(DefaultVisual(display, 0), kShot));
        XFillRectangle(display, shot, gc, 0, 0, 4096, 4096);
        XFreeGC(display, gc);
        const Drawable named = kind == Shot::theWindow ? window : shot;
        XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False), XA_PIXMAP, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&named), 1);
        XMapWindow(display, window);
        XSync(display, False);
    }

    std::vector<std::string> environment(const Scratch& scratch, const std::string& tool) const {
        return {"HOME=" + scratch.path, "XDG_CONFIG_HOME=" + scratch.path, "PYRELUME_IMAGE_TOOL=" + tool,
                "PYRELUME_TEST_DIR=" + scratch.path};
    }
    std::vector<std::string> arguments(const char* seconds) const {
        return {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--window-id", hexId(window), "--seconds",
                seconds};
    }

    // A run for the seconds whose image tool hangs, once the tool runs.
    void startWithHangingTool(const Scratch& scratch, CarelessParent& host, const char* seconds) {
        writeUserFile(scratch, UserFile::allows);
        const std::string tool = scratch.write("tool", hangingTool);
        makeWindow(128, 96, Shot::sameDepth);
        ASSERT_TRUE(host.start({}, arguments(seconds), environment(scratch, tool)));
        ASSERT_TRUE(eventually([&] { return fs::exists(scratch.path + "/tool.pid"); })) << host.output();
    }

    RootPicture root;
    Window window = 0;
    Pixmap shot = 0;
};

// Whether a process has ended (a zombie has).
bool gone(const std::string& pidFile) {
    std::ifstream file(pidFile);
    pid_t pid = 0;
    if (!(file >> pid) || pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd + 2, 1, "Z") == 0;
}

struct SourceCase {
    const char* name;
    Shot shot;
    UserFile userFile;
    bool toolFails;       // a tool that fails; otherwise none
    bool ignoreChildren;  // SIGCHLD ignored by the parent
    int width;
    int status;
    const char* said;     // a fragment of what the host says; empty: none asked
    const char* notSaid;  // a fragment it must not say
};

TEST_F(DaemonPicture, EachSourceIsTakenOrRefusedForWhatItIs) {
    const std::vector<SourceCase> cases = {
        // The kernel reaps the tool unheard: its failure is still one.
        {"failed tool, SIGCHLD ignored", Shot::sameDepth, UserFile::allows, true, true, 128, 0,
         "desktop picture from the daemon's screenshot", "as the daemon's image settings choose"},
        {"depth-1 screenshot", Shot::depthOne, UserFile::allows, false, false, 128, 0, "",
         "desktop picture from the daemon's screenshot"},
        {"the window as its own screenshot", Shot::theWindow, UserFile::allows, false, false, 128, 0, "",
         "desktop picture from the daemon's screenshot"},
        // The user's file, unusable, gives way to the daemon's defaults.
        {"settings file a FIFO", Shot::sameDepth, UserFile::fifo, false, false, 128, 0, "desktop pictures are off", ""},
        {"settings file past its bound", Shot::sameDepth, UserFile::huge, false, false, 128, 0,
         "desktop pictures are off", ""},
        {"settings line past its bound", Shot::sameDepth, UserFile::endlessLine, false, false, 128, 0,
         "desktop pictures are off", ""},
        // Refused before the server is asked for a pixmap of its size.
        {"window wider than OpenGL draws", Shot::sameDepth, UserFile::allows, true, false, 16385, 1,
         "larger than OpenGL here can draw", ""},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        ASSERT_FALSE(scratch.path.empty());
        writeUserFile(scratch, c.userFile);
        const std::string tool = c.toolFails ? scratch.write("tool", failingTool) : "";
        makeWindow(c.width, 96, c.shot);
        CarelessParent host;
        ASSERT_TRUE(host.start({c.ignoreChildren, {}, false, -1, -1}, arguments("2"), environment(scratch, tool)));
        EXPECT_EQ(host.wait(loadScaled(60.0)), c.status) << host.output();
        const std::string output = host.output();
        if (*c.said) {
            EXPECT_NE(output.find(c.said), std::string::npos) << output;
        }
        if (*c.notSaid) {
            EXPECT_EQ(output.find(c.notSaid), std::string::npos) << output;
        }
        if (c.status != 0) {
            EXPECT_FALSE(fs::exists(scratch.path + "/tool.ran")) << "the tool ran";
        }
        TearDown();
        window = 0;
        shot = 0;
    }
}

// Where the daemon saved no picture (or one that cannot be used), the part
// of the wallpaper under the window, wherever a setter published it; with
// none usable, white. Shown at once, and said in one line. The screen shows
// grey all along.
TEST_F(DaemonPicture, WithoutTheDaemonsPictureTheWallpaperBurnsElseWhite) {
    enum class Published { none, rootPixmap, esetroot, aWindow };
    struct WallpaperCase {
        const char* name;
        Shot shot;
        Published published;
        const char* said;
    };
    const std::vector<WallpaperCase> cases = {
        {"no screenshot, _XROOTPMAP_ID", Shot::none, Published::rootPixmap,
         "desktop picture from the desktop's wallpaper (_XROOTPMAP_ID)"},
        {"no screenshot, ESETROOT_PMAP_ID", Shot::none, Published::esetroot,
         "desktop picture from the desktop's wallpaper (ESETROOT_PMAP_ID)"},
        {"depth-1 screenshot, _XROOTPMAP_ID", Shot::depthOne, Published::rootPixmap,
         "desktop picture from the desktop's wallpaper (_XROOTPMAP_ID)"},
        {"no screenshot, no wallpaper", Shot::none, Published::none, "desktop picture from nowhere"},
        {"no screenshot, a window as the wallpaper", Shot::none, Published::aWindow, "desktop picture from nowhere"},
    };
    constexpr int kLeft = 80;  // off the blocks' grid, so the part under the window must be found
    constexpr int kTop = 40;
    const BlockPicture blocks{16};
    const Atom rootPixmap = XInternAtom(root.display, "_XROOTPMAP_ID", False);
    for (const WallpaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        writeUserFile(scratch, UserFile::allows);
        if (c.published == Published::rootPixmap || c.published == Published::esetroot) {
            ASSERT_TRUE(root.publishWallpaper(
                blocks, c.published == Published::esetroot ? "ESETROOT_PMAP_ID" : "_XROOTPMAP_ID"));
        }
        makeWindow(128, 96, c.shot, kLeft, kTop);
        if (c.published == Published::aWindow) {
            XChangeProperty(root.display, DefaultRootWindow(root.display), rootPixmap, XA_PIXMAP, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&window), 1);
            XSync(root.display, False);
        }
        const bool white = c.published == Published::none || c.published == Published::aWindow;
        std::vector<ScreenPoint> points;
        blocks.forEachCentre(kLeft, kTop, 128, 96, [&](int x, int y) {
            points.push_back({x, y, white ? Rgb{255, 255, 255} : blocks(x, y)});
        });
        CarelessParent host;
        ASSERT_TRUE(host.start({}, arguments("4"), environment(scratch, "")));
        std::string report;
        EXPECT_TRUE(eventually([&] { return root.showsMostly(points, report); })) << report;
        EXPECT_EQ(host.wait(loadScaled(60.0)), 0) << host.output();
        const std::string output = host.output();
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_EQ(output.find("desktop picture from the daemon's screenshot"), std::string::npos) << output;
        if (c.published == Published::aWindow) XDeleteProperty(root.display, DefaultRootWindow(root.display), rootPixmap);
        root.withdrawWallpaper();
        TearDown();
        window = 0;
        shot = 0;
    }
}

// A tool that hangs and ignores SIGTERM costs the run two seconds, not the
// run: the screenshot shows meanwhile, the tool and its child are killed,
// their garbage goes nowhere, and the run's time is kept.
TEST_F(DaemonPicture, AHangingToolIsKilledWhileTheScreenshotShows) {
    Scratch scratch;
    CarelessParent host;
    ASSERT_NO_FATAL_FAILURE(startWithHangingTool(scratch, host, "6"));
    EXPECT_TRUE(eventually([&] { return root.screenAt(64, 48) == kShot; }, 10.0)) << "the window stays bare";
    EXPECT_EQ(host.wait(loadScaled(40.0)), 0) << host.output();
    const std::string output = host.output();
    EXPECT_EQ(output.find("TOOL-GARBAGE"), std::string::npos) << output;
    EXPECT_NE(output.find("desktop picture from the daemon's screenshot"), std::string::npos) << output;
    EXPECT_TRUE(eventually([&] { return gone(scratch.path + "/tool.pid"); }, 10.0)) << "the tool outlived the run";
    EXPECT_TRUE(eventually([&] { return gone(scratch.path + "/child.pid"); }, 10.0)) << "its child outlived the run";
}

// Killed with no teardown while the tool runs, the host takes the tool along.
TEST_F(DaemonPicture, TheToolDiesWithTheHost) {
    Scratch scratch;
    CarelessParent host;
    ASSERT_NO_FATAL_FAILURE(startWithHangingTool(scratch, host, "600"));
    host.signal(SIGKILL);
    host.wait(loadScaled(10.0));
    EXPECT_TRUE(eventually([&] { return gone(scratch.path + "/tool.pid"); }, 10.0)) << "the tool outlived the host";
    // The tool's own child has no one to end it now but us.
    std::ifstream file(scratch.path + "/child.pid");
    pid_t child = 0;
    if (file >> child && child > 0 && !gone(scratch.path + "/child.pid")) kill(child, SIGKILL);
}

}  // namespace
