// The host's own windows as the screen shows them: viewable children of the
// root that carry its title.
#pragma once
#include <X11/Xlib.h>

#include <cstring>
#include <vector>

struct ShownWindow {
    Window id;
    int x;
    int y;
    int width;
    int height;
};

inline int ignoreXError(Display*, XErrorEvent*) { return 0; }

inline std::vector<ShownWindow> hostWindowsShown(Display* display) {
    // A window can vanish between the listing and the questions about it.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
    std::vector<ShownWindow> shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, "Pyrelume") == 0) {
                shown.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
            }
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    return shown;
}
