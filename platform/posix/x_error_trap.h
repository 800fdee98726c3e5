// Notes the X protocol errors of one connection instead of letting Xlib end
// the process: a window that another program owns can vanish at any time.
#pragma once
#include <X11/Xlib.h>

class XErrorNote {
public:
    explicit XErrorNote(Display* display);
    ~XErrorNote();
    XErrorNote(const XErrorNote&) = delete;
    XErrorNote& operator=(const XErrorNote&) = delete;

    // Waits for the server's answers to every request so far; true when one
    // of them since the note began was an error.
    bool seen();

private:
    Display* watched;
    int (*previous)(Display*, XErrorEvent*);
};
