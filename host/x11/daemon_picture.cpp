// The desktop picture that a saver daemon saved before it covered the
// screen with the window it gives us: asked of the daemon's own image tool
// where it is installed, else read from the screenshot the daemon hangs on
// the window, as the user's image settings allow. Handed to the module's
// platform layer before the module's first grab.
#include <X11/Xatom.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "host/x11/daemon_picture.h"

#include "host/host_system.h"
#include "host/posix/image_tool.h"
#include "host/posix/resource_file.h"
#include "host/posix/run_handoff.h"
#include "platform/x11/x11_geometry.h"
#include "platform/x11/x_error_trap.h"

namespace {

// The daemon's image tool; PYRELUME_IMAGE_TOOL names another, or, empty,
// none (the screenshot is then read directly).
constexpr const char* imageToolVariable = "PYRELUME_IMAGE_TOOL";
constexpr const char* defaultImageTool = "/usr/libexec/xscreensaver/xscreensaver-getimage";

// The daemon's choice when the user's file does not make it: Debian's
// defaults say it, and without them the desktop stays private.
constexpr const char* desktopChoice = "grabDesktopImages";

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
    if (resourceValue(daemonDefaultsFile, desktopChoice, value)) return isTrue(value);
    return false;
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

// Whether the drawable is a window rather than a pixmap.
bool isWindow(Display* display, Drawable drawable) {
    XErrorTrap errors(display);
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    const bool window = XQueryTree(display, drawable, &root, &parent, &children, &count) != 0;
    if (children) XFree(children);
    return window && !errors.seen();
}

// The window's part of the daemon's screenshot; false when the screenshot
// cannot be it: gone, a window, another depth than the window's (it would
// burn as noise or black), or beside the window.
bool screenshotArea(Display* display, const Geometry& shown, Pixmap screenshot, DesktopArea& area) {
    // Under the daemon the screenshot is the window's own size; a settings
    // panel hangs the whole screen's on its small preview, whose part of it
    // is the window's rectangle on the root.
    Geometry saved;
    if (!geometryOf(display, screenshot, false, saved) || saved.depth != shown.depth ||
        isWindow(display, screenshot)) {
        return false;
    }
    area = {0, 0, shown.width, shown.height};
    if (saved.width == shown.width && saved.height == shown.height) return true;
    const int left = std::max(shown.x, 0);
    const int top = std::max(shown.y, 0);
    const int right = std::min(shown.x + shown.width, saved.width);
    const int bottom = std::min(shown.y + shown.height, saved.height);
    if (right <= left || bottom <= top) return false;
    area = {left, top, right - left, bottom - top};
    return true;
}

// The daemon's tool follows every image setting of the user's, and draws
// the window's picture at the window's size into a pixmap of ours.
bool drawnByTool(Display* display, Window window, const Geometry& shown, const char* tool) {
    Pixmap ours = None;
    {
        // The daemon may take its window away at any moment.
        XErrorTrap errors(display);
        ours = XCreatePixmap(display, window, static_cast<unsigned>(shown.width),
                             static_cast<unsigned>(shown.height), shown.depth);
        XSync(display, False);
        if (errors.seen()) return false;
    }
    if (!imageToolDrew(tool, window, ours)) {
        XFreePixmap(display, ours);
        return false;
    }
    const DesktopArea whole = {0, 0, shown.width, shown.height};
    handOverDaemonDesktop(DesktopFrom::drawable, ours, whole);
    showAtOnce(display, window, ours, whole);
    std::fprintf(stderr, "pyrelume-host: desktop picture from %s, as the daemon's image settings choose\n", tool);
    return true;
}

}  // namespace

// Each source in turn: what the daemon's tool drew, else the daemon's
// screenshot, or white where the user keeps the desktop private. Without a
// screenshot there is no daemon's picture: the screen is read as it is.
void takeDaemonPicture(Display* display, unsigned long window) {
    const Pixmap screenshot = screenshotOf(display, window);
    Geometry shown;
    if (screenshot == None || !geometryOf(display, window, true, shown)) return;
    const bool allowed = desktopPicturesAllowed();
    DesktopArea area = {0, 0, shown.width, shown.height};
    const bool usable = allowed && screenshotArea(display, shown, screenshot, area);
    // The best picture there is while the tool draws: the screenshot, or
    // white where the user keeps the desktop private.
    if (usable || !allowed) showAtOnce(display, window, usable ? screenshot : None, area);

    const char* named = std::getenv(imageToolVariable);
    const char* tool = named ? named : defaultImageTool;
    if (*tool && access(tool, X_OK) == 0 && drawnByTool(display, window, shown, tool)) return;
    if (!allowed) {
        handOverDaemonDesktop(DesktopFrom::nothing, 0, DesktopArea{0, 0, 1, 1});
        std::fprintf(stderr, "pyrelume-host: desktop pictures are off (%s); burning a white background\n",
                     desktopChoice);
        return;
    }
    if (!usable) return;
    handOverDaemonDesktop(DesktopFrom::drawable, screenshot, area);
    std::fprintf(stderr, "pyrelume-host: desktop picture from the daemon's screenshot\n");
}
