// Drawing into a window that another program made and owns (a saver
// daemon's, a settings panel's preview): OpenGL draws into a pixmap of ours
// at the window's size, copied into the window after each frame, the
// viewport following its size. The window is never moved, resized or
// unmapped from here, so the module is given no window to move aside.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>

#include "host/drawable_limits.h"
#include "host/exit_status.h"
#include "host/frame_loop.h"
#include "host/gl_window.h"
#include "host/host_system.h"
#include "host/x11/daemon_picture.h"
#include "host/x11/stop_follows.h"
#include "host/module_driver.h"
#include "host/x11/lost_display.h"
#include "platform/x11/x_error_trap.h"

namespace {

struct GivenWindow {
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
    XVisualInfo visual = {};
    // What OpenGL draws into: the owner may destroy its window at any moment,
    // and Mesa's software renderer, finding a window gone when it asks for
    // its size, sizes its buffers from uninitialised values and corrupts the
    // heap. It never sees the window, only this pixmap of ours.
    Pixmap canvas = 0;
    GLXPixmap glCanvas = 0;
    GC copyGc = nullptr;
    bool doubleBuffered = false;
    int width = 0;
    int height = 0;
    DrawableLimit limit = {0, 0};
};

// A canvas at the size, with the window's visual, current in place of the
// one before. Only the window's copy depends on the window, which may be gone.
bool makeCanvas(GivenWindow& given, int width, int height) {
    const Pixmap canvas = XCreatePixmap(given.display, RootWindow(given.display, given.visual.screen),
                                        static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        static_cast<unsigned>(given.visual.depth));
    const GLXPixmap glCanvas = glXCreateGLXPixmap(given.display, &given.visual, canvas);
    if (!glCanvas || !glXMakeCurrent(given.display, glCanvas, given.context)) {
        if (glCanvas) glXDestroyGLXPixmap(given.display, glCanvas);
        XFreePixmap(given.display, canvas);
        return false;
    }
    if (given.glCanvas) glXDestroyGLXPixmap(given.display, given.glCanvas);
    if (given.canvas) XFreePixmap(given.display, given.canvas);
    given.canvas = canvas;
    given.glCanvas = glCanvas;
    return true;
}

// A context for the window's own visual, which must be able to do OpenGL.
bool attachContext(GivenWindow& given, std::string& message) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(given.display, given.window, &attributes)) {
        message = "the window is gone";
        return false;
    }
    if (attributes.c_class == InputOnly) {
        message = "the window is InputOnly, which nothing can be drawn in";
        return false;
    }
    given.width = attributes.width;
    given.height = attributes.height;
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    wanted.screen = XScreenNumberOfScreen(attributes.screen);
    int count = 0;
    XVisualInfo* visual =
        XGetVisualInfo(given.display, VisualIDMask | VisualScreenMask, &wanted, &count);
    int useGl = 0;
    int rgba = 0;
    int doubleBuffered = 0;
    if (visual) {
        glXGetConfig(given.display, visual, GLX_USE_GL, &useGl);
        glXGetConfig(given.display, visual, GLX_RGBA, &rgba);
        glXGetConfig(given.display, visual, GLX_DOUBLEBUFFER, &doubleBuffered);
    }
    if (!visual || !useGl || !rgba) {
        if (visual) XFree(visual);
        message = "the window's visual cannot show OpenGL";
        return false;
    }
    given.doubleBuffered = doubleBuffered != 0;
    given.visual = *visual;
    given.context = glXCreateContext(given.display, visual, nullptr, True);
    XFree(visual);
    // A canvas of one pixel until the window is known to fit what the
    // context can draw: the server is asked for no window-sized pixmap
    // before that.
    if (!given.context || !makeCanvas(given, 1, 1)) {
        message = "cannot make an OpenGL context for the window";
        return false;
    }
    XGCValues noExposures = {};
    given.copyGc = XCreateGC(given.display, given.canvas, GCGraphicsExposures, &noExposures);
    return true;
}

// From now on the window's size is followed: our own interest in its
// changes (the owner's event mask is its own), and its size as it is now,
// which may have changed since the context was made.
void followSize(GivenWindow& given) {
    XSelectInput(given.display, given.window, StructureNotifyMask);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(given.display, given.window, &attributes)) {
        given.width = attributes.width;
        given.height = attributes.height;
    }
}

// Reads what happened to the window; false once it is destroyed.
bool followWindow(GivenWindow& given) {
    bool alive = true;
    while (XPending(given.display) > 0) {
        XEvent event;
        XNextEvent(given.display, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == given.window) {
            given.width = event.xconfigure.width;
            given.height = event.xconfigure.height;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == given.window) {
            alive = false;
        }
    }
    return alive;
}

// Frames until a stop signal, the end of the run's time, or the owner
// destroying the window; the run's status. The owner may make the window
// larger than OpenGL can draw: that ends the run before it is drawn.
int drawFrames(const ModuleExports& module, const HostOptions& options, GivenWindow& given,
               XErrorTrap& errors) {
    followSize(given);
    int shownWidth = given.width;
    int shownHeight = given.height;
    return runFrames({0.0, options.seconds, 0}, [&](double frameSeconds) {
        const bool alive = followWindow(given);
        if (windowSystemLost()) endForLostDisplay();
        if (!alive || errors.seen()) return FrameOutcome::ended;
        std::string message;
        if (!drawableFits(given.width, given.height, given.limit, message)) {
            std::fprintf(stderr, "pyrelume-host: window 0x%lx: %s\n", given.window, message.c_str());
            return FrameOutcome::failed;
        }
        if (given.width != shownWidth || given.height != shownHeight) {
            shownWidth = given.width;
            shownHeight = given.height;
            if (!makeCanvas(given, shownWidth, shownHeight)) {
                std::fprintf(stderr, "pyrelume-host: window 0x%lx: cannot draw at its new size\n", given.window);
                return FrameOutcome::failed;
            }
            resizeModule(module, shownWidth, shownHeight, nullptr);
        }
        glViewport(0, 0, shownWidth, shownHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        runModuleFrame(module, frameSeconds);
        if (given.doubleBuffered) {
            glXSwapBuffers(given.display, given.glCanvas);
        } else {
            glFlush();
        }
        // An error here, the window gone, ends the run at the next frame.
        XCopyArea(given.display, given.canvas, given.window, given.copyGc, 0, 0,
                  static_cast<unsigned>(shownWidth), static_cast<unsigned>(shownHeight), 0, 0);
        return FrameOutcome::drawn;
    });
}

// The run once the context is attached and the window fits it: the
// daemon's picture, the canvas at the window's size, then the fire.
int runAttached(const ModuleExports& module, const HostOptions& options, bool picture, GivenWindow& given,
                XErrorTrap& errors) {
    // A picture file named for the run wins over the daemon's.
    if (!picture) takeDaemonPicture(given.display, given.window);
    if (!makeCanvas(given, given.width, given.height)) {
        std::fprintf(stderr, "pyrelume-host: window 0x%lx: cannot draw at its size\n", given.window);
        return exitFailure;
    }
    glViewport(0, 0, given.width, given.height);
    if (!startModule(module, given.width, given.height, nullptr)) return exitFailure;
    const int status = drawFrames(module, options, given, errors);
    module.EndStuff();
    return status;
}

}  // namespace

int runInGivenWindow(const ModuleExports& module, const HostOptions& options, const ScreenPlan& plan) {
    const unsigned long window = plan.givenWindow;
    GivenWindow given;
    given.display = XOpenDisplay(nullptr);
    if (!given.display) {
        std::fprintf(stderr, "pyrelume-host: no display\n");
        return exitFailure;
    }
    watchForLostDisplay(given.display);
    given.window = window;
    int status = exitSuccess;
    {
        XErrorTrap errors(given.display);
        std::string message;
        const bool attached = attachContext(given, message) && !errors.seen();
        if (attached) given.limit = currentDrawableLimit();
        if (attached && !drawableFits(given.width, given.height, given.limit, message)) {
            std::fprintf(stderr, "pyrelume-host: window 0x%lx: %s\n", window, message.c_str());
            status = exitFailure;
        } else if (!attached) {
            // An error from the server: the window went, or it cannot be
            // drawn in for a reason of its own.
            XWindowAttributes attributes;
            const bool gone = !XGetWindowAttributes(given.display, window, &attributes);
            if (message.empty()) message = gone ? "the window is gone" : "OpenGL cannot draw in the window";
            // A daemon that stops us as it starts us takes its window away,
            // and its stop may come a moment after: that is no failure.
            if (!(gone ? stopFollows() : stopRequested())) {
                std::fprintf(stderr, "pyrelume-host: window 0x%lx: %s\n", window, message.c_str());
            }
            status = exitFailure;
        } else {
            status = runAttached(module, options, !plan.picture.empty(), given, errors);
        }
        if (given.context) {
            glXMakeCurrent(given.display, 0, nullptr);
            glXDestroyContext(given.display, given.context);
        }
        if (given.glCanvas) glXDestroyGLXPixmap(given.display, given.glCanvas);
        if (given.canvas) XFreePixmap(given.display, given.canvas);
        if (given.copyGc) XFreeGC(given.display, given.copyGc);
    }
    XCloseDisplay(given.display);
    return status;
}
