// The desktop picture for a window that a saver daemon gives us: the one
// the daemon saved before it covered the screen (asked of the daemon's own
// image tool where it is installed, else read from the screenshot the
// daemon hangs on the window, as the user's image settings allow); where
// the daemon saved none, the wallpaper that background setters publish on
// the root, which holds no window's content; else nothing, white. Never the
// screen under the window, which is the daemon's cover or a locked screen.
// Handed to the module's platform layer before the module's first grab.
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

// Where background setters publish the root's background pixmap, the
// first that names a usable one counting.
constexpr const char* wallpaperProperties[] = {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"};

// The pixmap in a window's property of the name: type PIXMAP, format 32,
// one id. None when there is none.
Pixmap pixmapProperty(Display* display, Window window, const char* name) {
    const Atom property = XInternAtom(display, name, False);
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

// Whether a pixmap can stand for the desktop under the window: it exists,
// is no window, and has the window's depth (else it would burn as noise or
// black); its size in saved.
bool usableFor(Display* display, const Geometry& shown, Pixmap pixmap, Geometry& saved) {
    return geometryOf(display, pixmap, false, saved) && saved.depth == shown.depth && !isWindow(display, pixmap);
}

// The part of a picture of the root that lies under the window, in the
// picture's coordinates; false when none does.
bool partUnder(const Geometry& shown, const Geometry& saved, DesktopArea& area) {
    const int left = std::max(shown.x, 0);
    const int top = std::max(shown.y, 0);
    const int right = std::min(shown.x + shown.width, saved.width);
    const int bottom = std::min(shown.y + shown.height, saved.height);
    if (right <= left || bottom <= top) return false;
    area = {left, top, right - left, bottom - top};
    return true;
}

// The window's part of the daemon's screenshot; false when the screenshot
// cannot be it.
bool screenshotArea(Display* display, const Geometry& shown, Pixmap screenshot, DesktopArea& area) {
    // Under the daemon the screenshot is the window's own size; a settings
    // panel hangs the whole screen's on its small preview, whose part of it
    // is the window's rectangle on the root.
    Geometry saved;
    if (!usableFor(display, shown, screenshot, saved)) return false;
    area = {0, 0, shown.width, shown.height};
    if (saved.width == shown.width && saved.height == shown.height) return true;
    return partUnder(shown, saved, area);
}

// A pixmap of ours at the window's size and depth, white; None when the
// window is gone.
Pixmap whitePixmap(Display* display, Window window, const Geometry& shown) {
    // The daemon may take its window away at any moment.
    XErrorTrap errors(display);
    const Pixmap ours = XCreatePixmap(display, window, static_cast<unsigned>(shown.width),
                                      static_cast<unsigned>(shown.height), shown.depth);
    GC gc = XCreateGC(display, ours, 0, nullptr);
    XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
    XFillRectangle(display, ours, gc, 0, 0, static_cast<unsigned>(shown.width), static_cast<unsigned>(shown.height));
    XFreeGC(display, gc);
    XSync(display, False);
    if (!errors.seen()) return ours;
    XFreePixmap(display, ours);
    XSync(display, False);
    return None;
}

// The daemon's tool follows every image setting of the user's, and draws
// the window's picture at the window's size into a pixmap of ours.
bool drawnByTool(Display* display, Window window, const Geometry& shown, const char* tool) {
    const Pixmap ours = whitePixmap(display, window, shown);
    if (ours == None) return false;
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

// The wallpaper's part under the window, copied into a pixmap of ours, so
// that a setter that replaces its pixmap takes nothing from the run; white
// where the wallpaper does not reach. False when no wallpaper is published
// or none fits the window.
bool tookWallpaper(Display* display, Window window, const Geometry& shown) {
    for (const char* name : wallpaperProperties) {
        const Pixmap published = pixmapProperty(display, DefaultRootWindow(display), name);
        Geometry saved;
        DesktopArea part = {0, 0, 0, 0};
        if (published == None || !usableFor(display, shown, published, saved) || !partUnder(shown, saved, part)) {
            continue;
        }
        const Pixmap ours = whitePixmap(display, window, shown);
        if (ours == None) return false;
        {
            XErrorTrap errors(display);
            GC gc = XCreateGC(display, ours, 0, nullptr);
            XCopyArea(display, published, ours, gc, part.x, part.y, static_cast<unsigned>(part.width),
                      static_cast<unsigned>(part.height), part.x - shown.x, part.y - shown.y);
            XFreeGC(display, gc);
            XSync(display, False);
            if (errors.seen()) {
                XFreePixmap(display, ours);
                continue;
            }
        }
        const DesktopArea whole = {0, 0, shown.width, shown.height};
        handOverDaemonDesktop(DesktopFrom::drawable, ours, whole);
        showAtOnce(display, window, ours, whole);
        std::fprintf(stderr, "pyrelume-host: desktop picture from the desktop's wallpaper (%s)\n", name);
        return true;
    }
    return false;
}

// What xscreensaver saved, by its tool or its screenshot, or white where
// the user keeps the desktop private; false when the screenshot is unusable
// and the user allows desktop pictures.
bool tookDaemonsOwn(Display* display, Window window, const Geometry& shown, Pixmap screenshot) {
    const bool allowed = desktopPicturesAllowed();
    DesktopArea area = {0, 0, shown.width, shown.height};
    const bool usable = allowed && screenshotArea(display, shown, screenshot, area);
    // The best picture there is while the tool draws: the screenshot, or
    // white where the user keeps the desktop private.
    if (usable || !allowed) showAtOnce(display, window, usable ? screenshot : None, area);

    const char* named = std::getenv(imageToolVariable);
    const char* tool = named ? named : defaultImageTool;
    if (*tool && access(tool, X_OK) == 0 && drawnByTool(display, window, shown, tool)) return true;
    if (!allowed) {
        handOverDaemonDesktop(DesktopFrom::nothing, 0, DesktopArea{0, 0, 1, 1});
        std::fprintf(stderr, "pyrelume-host: desktop pictures are off (%s); burning a white background\n",
                     desktopChoice);
        return true;
    }
    if (!usable) return false;
    handOverDaemonDesktop(DesktopFrom::drawable, screenshot, area);
    std::fprintf(stderr, "pyrelume-host: desktop picture from the daemon's screenshot\n");
    return true;
}

}  // namespace

// A daemon's screenshot marks xscreensaver, whose tool and settings then
// count; the image tool without one would read the daemon's cover. The
// root itself, drawn in on a bare display, has the screen as its desktop.
void takeDaemonPicture(Display* display, unsigned long window) {
    Geometry shown;
    if (window == DefaultRootWindow(display) || !geometryOf(display, window, true, shown)) return;
    const Pixmap screenshot = pixmapProperty(display, window, "_SCREENSAVER_SCREENSHOT");
    if (screenshot != None && tookDaemonsOwn(display, window, shown, screenshot)) return;
    if (tookWallpaper(display, window, shown)) return;
    handOverDaemonDesktop(DesktopFrom::nothing, 0, DesktopArea{0, 0, 1, 1});
    showAtOnce(display, window, None, DesktopArea{0, 0, 1, 1});
    std::fprintf(stderr, "pyrelume-host: desktop picture from nowhere: none from the daemon, no wallpaper "
                         "published; burning a white background\n");
}
