// Notes the X protocol errors of one connection instead of letting Xlib end
// the process: a window that another program owns, or the desktop's pixmap,
// can vanish at any time. Used by the platform layer on its own connection
// and by the host on its own; errors of other connections go on to the
// handler that was in place before.
#pragma once
#include <X11/Xlib.h>

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers to every request so far; true when one
    // of them since the trap began was an error.
    bool seen();

private:
    static int note(Display* display, XErrorEvent* event);

    Display* watched;
    int (*previous)(Display*, XErrorEvent*);
    XErrorTrap* outer;  // the trap this one was set inside, if any
    bool errorSeen = false;
};
