// How soon the desktop shows. Under a saver daemon: from the start of the
// program to the first frame that shows the desktop in the window the
// daemon gave it (1280x800, black, carrying the daemon's screenshot of a
// known desktop), for the host and for one of the daemon's own desktop
// hacks, side by side in each iteration. And the host's full-screen start
// on the whole screen, up to its first frame over the desktop it grabbed.
// Needs xscreensaver's hacks and a display of 3840x2160; run it by hand:
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/daemon_bench
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/host_windows.h"
#include "fixtures/root_picture.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kBlock = 32;
// The daemon's desktop hack that shows the picture least changed.
constexpr const char* kHack = "/usr/libexec/xscreensaver/distort";
constexpr double kGiveUpSeconds = 20.0;

using Clock = std::chrono::steady_clock;

RootPicture screen;
const BlockPicture picture{kBlock};

// A home whose ~/.xscreensaver lets savers show the desktop, for the
// daemon's image tool that both programs ask.
std::string makeHome() {
    char pattern[] = "/tmp/pyrelume-bench-XXXXXX";
    if (!mkdtemp(pattern)) return std::string();
    std::ofstream(std::string(pattern) + "/.xscreensaver")
        << "grabDesktopImages:\tTrue\nchooseRandomImages:\tFalse\ngrabVideoFrames:\tFalse\n";
    return pattern;
}

// The daemon's window: black, mapped at the top left, with a screenshot of
// the known desktop hung on it as _SCREENSAVER_SCREENSHOT.
struct DaemonWindow {
    Window window = 0;
    Pixmap screenshot = 0;

    bool make(Display* display) {
        const int number = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, number);
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, number);
        window = XCreateWindow(display, RootWindow(display, number), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        screenshot = XCreatePixmap(display, window, kWidth, kHeight,
                                   static_cast<unsigned>(DefaultDepth(display, number)));
        GC gc = XCreateGC(display, screenshot, 0, nullptr);
        for (int y = 0; y < kHeight; y += kBlock) {
            for (int x = 0; x < kWidth; x += kBlock) {
                XSetForeground(display, gc, RootPicture::pixelValue(visual, picture(x, y)));
                XFillRectangle(display, screenshot, gc, x, y, kBlock, kBlock);
            }
        }
        XFreeGC(display, gc);
        const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False);
        XChangeProperty(display, window, property, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&screenshot), 1);
        XMapRaised(display, window);
        XSync(display, False);
        return true;
    }
    void clear(Display* display) {
        XClearWindow(display, window);
        XSync(display, False);
    }
    void destroy(Display* display) {
        XDestroyWindow(display, window);
        XFreePixmap(display, screenshot);
        XSync(display, False);
    }
};

std::vector<ScreenPoint> pointsIn(int left, int top, int width, int height) {
    std::vector<ScreenPoint> points;
    picture.forEachCentre(left, top, width, height, [&](int x, int y) { points.push_back({x, y, picture(x, y)}); });
    return points;
}

std::string hexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Seconds from the start of the program to the first time the condition
// holds; negative when it never does.
template <typename Shown>
double secondsUntilShown(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         Shown shown) {
    RunningProcess program;
    const Clock::time_point start = Clock::now();
    if (!program.start(command, environment)) return -1.0;
    double seconds = -1.0;
    for (Clock::time_point now = start; now - start < std::chrono::duration<double>(kGiveUpSeconds);
         now = Clock::now()) {
        if (shown()) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        usleep(2000);
    }
    program.signal(SIGTERM);
    program.wait(10.0);
    return seconds;
}

void BM_FirstPictureInDaemonWindow(benchmark::State& state) {
    Display* display = screen.display;
    const std::string home = makeHome();
    DaemonWindow daemon;
    if (home.empty() || access(kHack, X_OK) != 0 || !daemon.make(display)) {
        state.SkipWithError("needs a scratch folder and xscreensaver's hacks");
        return;
    }
    const std::vector<ScreenPoint> points = pointsIn(0, 0, kWidth, kHeight);
    // The daemon's hacks find the image tool on the PATH that the daemon
    // gives them.
    const char* path = getenv("PATH");
    const std::vector<std::string> environment = {
        "HOME=" + home, "XSCREENSAVER_WINDOW=" + hexId(daemon.window),
        std::string("PATH=/usr/libexec/xscreensaver:") + (path ? path : "/usr/bin:/bin")};
    auto desktopShows = [&] {
        std::string report;
        return screen.showsMostly(points, report);
    };
    double hostTotal = 0.0;
    double hackTotal = 0.0;
    int runs = 0;
    for (auto _ : state) {
        daemon.clear(display);
        const double host = secondsUntilShown({PYRELUME_HOST_PATH, "--root"}, environment, desktopShows);
        daemon.clear(display);
        const double hack = secondsUntilShown({kHack, "-root"}, environment, desktopShows);
        if (host < 0.0 || hack < 0.0) {
            state.SkipWithError(host < 0.0 ? "the host never showed the desktop" : "the hack never showed the desktop");
            break;
        }
        state.SetIterationTime(host + hack);
        hostTotal += host;
        hackTotal += hack;
        ++runs;
    }
    if (runs > 0) {
        state.counters["host_s"] = hostTotal / runs;
        state.counters["hack_s"] = hackTotal / runs;
        state.counters["host_to_hack"] = hostTotal / hackTotal;
    }
    state.SetLabel(std::string("against ") + kHack);
    daemon.destroy(display);
    std::filesystem::remove_all(home);
}

BENCHMARK(BM_FirstPictureInDaemonWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Full screen on the whole root: the host grabs it, shows its window, and
// its first frame burns over the desktop it grabbed.
void BM_FullScreenStart(benchmark::State& state) {
    Display* display = screen.display;
    if (!screen.paint(picture)) {
        state.SkipWithError("cannot paint the desktop");
        return;
    }
    const std::vector<ScreenPoint> points = pointsIn(0, 0, screen.width, screen.height);
    auto firstFrame = [&] {
        std::string report;
        return !hostWindowsShown(display).empty() && screen.showsMostly(points, report);
    };
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double seconds = secondsUntilShown({PYRELUME_HOST_PATH}, {"XSCREENSAVER_WINDOW"}, firstFrame);
        if (seconds < 0.0) {
            state.SkipWithError("the host never showed the desktop");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        // Its window gone before the next start.
        for (int wait = 0; wait < 500 && !hostWindowsShown(display).empty(); ++wait) usleep(10000);
    }
    if (runs > 0) state.counters["start_s"] = total / runs;
    state.SetLabel("screen " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
}

BENCHMARK(BM_FullScreenStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!screen.open()) {
        std::fprintf(stderr, "daemon_bench: needs a display (try xvfb-run)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
