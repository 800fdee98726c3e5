// Windows as saver daemons make them, for tests that give the host one.
#pragma once
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

inline std::string hexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// A window as a saver daemon makes one: a visual that can show OpenGL, of
// the screen's depth, and no background, so that until someone draws it
// shows what the screen showed there.
inline Window makeSaverWindow(Display* display, int x, int y, int width, int height) {
    const int screen = DefaultScreen(display);
    XVisualInfo wanted = {};
    wanted.screen = screen;
    wanted.depth = DefaultDepth(display, screen);
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* visuals =
        XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count);
    Visual* chosen = nullptr;
    for (int i = 0; i < count && !chosen; ++i) {
        int useGl = 0;
        int doubleBuffered = 0;
        glXGetConfig(display, &visuals[i], GLX_USE_GL, &useGl);
        glXGetConfig(display, &visuals[i], GLX_DOUBLEBUFFER, &doubleBuffered);
        if (useGl && doubleBuffered) chosen = visuals[i].visual;
    }
    Window window = 0;
    if (chosen) {
        XSetWindowAttributes attributes = {};
        attributes.colormap = XCreateColormap(display, RootWindow(display, screen), chosen, AllocNone);
        attributes.background_pixmap = None;
        attributes.border_pixel = 0;
        window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 0, wanted.depth, InputOutput, chosen,
                               CWColormap | CWBackPixmap | CWBorderPixel, &attributes);
    }
    if (visuals) XFree(visuals);
    return window;
}
