#include "platform/x11/desktop_pixmap.h"

#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_geometry.h"

namespace {

// X resource ids have their top three bits clear.
constexpr unsigned long largestId = 0x1fffffff;

bool parsePixmapId(const char* text, unsigned long& id) {
    if (std::strncmp(text, "0x", 2) != 0 || !text[2]) return false;
    char* end = nullptr;
    id = std::strtoul(text + 2, &end, 16);
    return *end == '\0' && id != 0 && id <= largestId;
}

}  // namespace

DesktopSource desktopSource(Display* display) {
    const int screen = DefaultScreen(display);
    const char* named = std::getenv(desktopPixmapVariable);
    if (!named || !*named) {
        return DesktopSource{DefaultRootWindow(display), DisplayWidth(display, screen),
                             DisplayHeight(display, screen)};
    }
    DesktopSource none = {None, 0, 0};
    unsigned long id = 0;
    if (!parsePixmapId(named, id)) return none;
    DrawableSize size = {};
    XErrorTrap trap(display);
    const bool known = drawableSize(display, id, size);
    if (trap.seen() || !known) return none;
    return DesktopSource{id, size.width, size.height};
}
