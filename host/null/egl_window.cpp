// The host's "window" with no display: an off-screen pbuffer and a desktop
// OpenGL context from Mesa's surfaceless EGL platform, which needs neither
// an X server nor a Wayland compositor nor a render device of its own
// (llvmpipe draws on the processor). The module is given no window of its
// own, so it moves none aside before it grabs the desktop.
#include "host/gl_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/exit_status.h"
#include "host/null/egl_display.h"

struct HostWindowParts {
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

EGLDisplay display = EGL_NO_DISPLAY;

// A size of 0 takes the screen's; with no screen, this.
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;

bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

}  // namespace

bool startWindowSystem() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return false;
    display = openEglDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    return display != EGL_NO_DISPLAY;
}

void stopWindowSystem() { closeEglDisplay(display); }

// Nothing to lose: there is no connection.
bool windowSystemLost() { return false; }

void endForLostDisplay() {
    std::fprintf(stderr, "pyrelume-host: lost the off-screen display\n");
    std::fflush(nullptr);
    std::_Exit(exitFailure);
}

bool openHostWindow(int width, int height, HostWindow& out) {
    if ((width <= 0 || height <= 0) && !screenSize(width, height)) {
        width = defaultWidth;
        height = defaultHeight;
    }
    const EGLConfig config = chooseEglConfig(display, EGL_PBUFFER_BIT, 8);
    if (!config) return false;
    HostWindowParts* parts = new (std::nothrow) HostWindowParts;
    if (!parts) return false;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    parts->surface = eglCreatePbufferSurface(display, config, size);
    parts->context = makeCurrentEglContext(display, config, parts->surface);
    HostWindow window;
    window.parts = parts;
    window.width = width;
    window.height = height;
    if (parts->context == EGL_NO_CONTEXT) {
        closeHostWindow(window);
        return false;
    }
    out = window;
    return true;
}

// Never called: a run that would show a window is refused before it starts.
void showHostWindow(HostWindow&, bool) {}
void showHostWindowOn(HostWindow&, const DesktopArea&) {}

void closeHostWindow(HostWindow& window) {
    HostWindowParts* parts = window.parts;
    if (!parts) return;
    destroyEglContext(display, parts->context, parts->surface);
    delete parts;
    window.parts = nullptr;
}

bool pollHostWindow(HostWindow&) { return true; }

void hostFramebufferSize(const HostWindow& window, int& width, int& height) {
    width = window.width;
    height = window.height;
}

void swapHostBuffers(HostWindow& window) {
    if (window.parts) eglSwapBuffers(display, window.parts->surface);
}

HostWindowHandle nativeWindowHandle(const HostWindow&) { return nullptr; }
