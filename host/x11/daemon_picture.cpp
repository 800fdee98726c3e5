// The desktop picture that a saver daemon saved before it covered the
// screen with the window it gives us: asked of the daemon's own image tool
// where it is installed, else read from the screenshot the daemon hangs on
// the window, as the user's image settings allow. Named to the module's
// platform layer before the module's first grab.
#include <X11/Xatom.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "host/host_system.h"
#include "platform/posix/x_error_trap.h"
#include "platform/desktop_handoff.h"
#include "platform/posix/desktop_image.h"
#include "platform/posix/desktop_pixmap.h"
#include "platform/posix/x11_geometry.h"

extern char** environ;

namespace {

// Where a run in a given window takes its desktop from.
enum class DaemonPicture {
    liveScreen,     // no picture from a daemon: the grab of the screen
    imageTool,      // what xscreensaver-getimage drew into our own pixmap
    screenshot,     // the daemon's screenshot pixmap, read directly
    picturesOff,    // the user turned desktop pictures off: white
};

// The daemon's image tool; PYRELUME_IMAGE_TOOL names another, or, empty,
// none (the screenshot is then read directly).
constexpr const char* imageToolVariable = "PYRELUME_IMAGE_TOOL";
constexpr const char* defaultImageTool = "/usr/libexec/xscreensaver/xscreensaver-getimage";

// The daemon's choice when the user's file does not make it: Debian's
// defaults say it, and without them the desktop stays private.
constexpr const char* daemonDefaults = "/etc/X11/app-defaults/XScreenSaver";
constexpr const char* desktopChoice = "grabDesktopImages";
// A tool that loads from a large folder may take a while; past this the
// screenshot is read directly.
constexpr double imageToolSeconds = 30.0;

struct Geometry {
    int x = 0;  // on the root, for windows
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned depth = 0;
};

// A window's or a pixmap's size and depth, and a window's place on the root.
bool geometryOf(Display* display, Drawable drawable, bool window, Geometry& geometry) {
    XErrorTrap errors(display);
    DrawableSize size = {};
    const bool known = drawableSize(display, drawable, size);
    Window child = None;
    if (known && window) {
        XTranslateCoordinates(display, drawable, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y,
                              &child);
    }
    if (errors.seen() || !known) return false;
    geometry.width = size.width;
    geometry.height = size.height;
    geometry.depth = size.depth;
    return true;
}

// The pixmap in the window's _SCREENSAVER_SCREENSHOT property: type PIXMAP,
// format 32, one id. None when there is none.
Pixmap screenshotOf(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XErrorTrap errors(display);
    const int result = XGetWindowProperty(display, window, property, 0, 1, False, XA_PIXMAP, &type,
                                          &format, &count, &after, &data);
    Pixmap pixmap = None;
    if (!errors.seen() && result == Success && data && type == XA_PIXMAP && format == 32 && count == 1) {
        pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pixmap;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The value of "name:" (or "*name:") in a resource file; false when the
// file does not set it.
bool resourceValue(const std::string& path, const char* name, std::string& value) {
    std::ifstream file(path);
    std::string line;
    bool found = false;
    const std::string key = name;
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        if (line[start] == '*') ++start;
        if (line.compare(start, key.size(), key) != 0 || line.size() <= start + key.size() ||
            line[start + key.size()] != ':') {
            continue;
        }
        const size_t first = line.find_first_not_of(" \t", start + key.size() + 1);
        const size_t last = line.find_last_not_of(" \t\r");
        value = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        found = true;  // the last setting counts
    }
    return found;
}

bool isTrue(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return value == "true" || value == "on" || value == "yes";
}

// Whether the user lets savers show their desktop.
bool desktopPicturesAllowed() {
    std::string value;
    const std::string home = homeFolder();
    if (!home.empty() && resourceValue(home + "/.xscreensaver", desktopChoice, value)) return isTrue(value);
    if (resourceValue(daemonDefaults, desktopChoice, value)) return isTrue(value);
    return false;
}

std::string hexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

void useDesktop(const std::string& drawable, const DesktopArea& area) {
    setenv(desktopPixmapVariable, drawable.c_str(), 1);
    setenv(desktopAreaVariable, formatDesktopArea(area).c_str(), 1);
}

// Shows the picture in the window at once, as the daemon's own hacks do,
// until the fire's first frame replaces it; a picture of another depth is
// left to the fire. Never the window's size or place.
void showAtOnce(Display* display, Window window, Drawable picture, const DesktopArea& area) {
    Geometry target;
    Geometry source;
    if (!geometryOf(display, window, true, target)) return;
    XErrorTrap errors(display);
    GC gc = XCreateGC(display, window, 0, nullptr);
    if (picture == None) {
        XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
        XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(target.width),
                       static_cast<unsigned>(target.height));
    } else if (geometryOf(display, picture, false, source) && source.depth == target.depth) {
        XCopyArea(display, picture, window, gc, area.x, area.y, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height), 0, 0);
    }
    XFreeGC(display, gc);
    XSync(display, False);
}

// Starts the image tool on the window and our pixmap; 0 when it cannot.
pid_t startImageTool(const char* tool, Window window, Pixmap pixmap) {
    const std::string windowText = hexId(window);
    const std::string pixmapText = hexId(pixmap);
    char* arguments[] = {const_cast<char*>(tool), const_cast<char*>(windowText.c_str()),
                         const_cast<char*>(pixmapText.c_str()), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, tool, nullptr, nullptr, arguments, environ) == 0 ? pid : 0;
}

// Waits for the image tool; true when it drew.
bool imageToolDrew(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(imageToolSeconds));
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (stopRequested() || Clock::now() >= deadline) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Our own connection to the server, which holds the image tool's pixmap
// for the whole run. It ends with the process: closing it at exit, after a
// lost display, would run Xlib's exit once more.
Display* pictureDisplay = nullptr;

// The window's part of the daemon's screenshot, as the user's image
// settings allow it.
DaemonPicture useScreenshot(Display* display, Window window, const Geometry& shown, Pixmap screenshot) {
    if (!desktopPicturesAllowed()) {
        useDesktop(noDesktopPixmap, DesktopArea{0, 0, 1, 1});
        showAtOnce(display, window, None, DesktopArea{0, 0, shown.width, shown.height});
        std::fprintf(stderr, "pyrelume-host: desktop pictures are off (%s); burning a white background\n",
                     desktopChoice);
        return DaemonPicture::picturesOff;
    }
    // Under the daemon the screenshot is the window's own size; a settings
    // panel hangs the whole screen's on its small preview, whose part of it
    // is the window's rectangle on the root.
    Geometry saved;
    if (!geometryOf(display, screenshot, false, saved)) return DaemonPicture::liveScreen;
    DesktopArea area = {0, 0, shown.width, shown.height};
    if (saved.width != shown.width || saved.height != shown.height) {
        const int left = std::max(shown.x, 0);
        const int top = std::max(shown.y, 0);
        const int right = std::min(shown.x + shown.width, saved.width);
        const int bottom = std::min(shown.y + shown.height, saved.height);
        if (right <= left || bottom <= top) return DaemonPicture::liveScreen;
        area = {left, top, right - left, bottom - top};
    }
    useDesktop(hexId(screenshot), area);
    showAtOnce(display, window, screenshot, area);
    std::fprintf(stderr, "pyrelume-host: desktop picture from the daemon's screenshot\n");
    return DaemonPicture::screenshot;
}


// Chooses the picture and names it in the environment, saying on stderr
// which one when it is not the live screen.
DaemonPicture choosePicture(unsigned long window) {
    if (desktopFromPicture()) return DaemonPicture::liveScreen;
    if (!pictureDisplay) pictureDisplay = XOpenDisplay(nullptr);
    Display* display = pictureDisplay;
    if (!display) return DaemonPicture::liveScreen;
    const Pixmap screenshot = screenshotOf(display, window);
    Geometry shown;
    if (screenshot == None || !geometryOf(display, window, true, shown)) return DaemonPicture::liveScreen;

    // The daemon's tool follows every image setting of the user's, and
    // draws the window's picture at the window's size.
    const char* named = std::getenv(imageToolVariable);
    const char* tool = named ? named : defaultImageTool;
    if (*tool && access(tool, X_OK) == 0) {
        Pixmap ours = None;
        {
            // The daemon may take its window away at any moment.
            XErrorTrap errors(display);
            ours = XCreatePixmap(display, window, static_cast<unsigned>(shown.width),
                                 static_cast<unsigned>(shown.height), shown.depth);
            if (errors.seen()) return DaemonPicture::liveScreen;
        }
        const pid_t process = startImageTool(tool, window, ours);
        if (process > 0 && imageToolDrew(process)) {
            const DesktopArea whole = {0, 0, shown.width, shown.height};
            useDesktop(hexId(ours), whole);
            showAtOnce(display, window, ours, whole);
            std::fprintf(stderr, "pyrelume-host: desktop picture from %s, as the daemon's image settings choose\n",
                         tool);
            return DaemonPicture::imageTool;
        }
        XFreePixmap(display, ours);
    }
    return useScreenshot(display, window, shown, screenshot);
}

}  // namespace

// A picture file named for the run wins over all of these. The picture
// shows in the window at once, as the daemon's own hacks show theirs, until
// the fire's first frame replaces it; what holds it lasts until the program
// ends.
void takeDaemonPicture(unsigned long window) { choosePicture(window); }
