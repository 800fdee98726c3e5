// The host's window on Wayland: a layer-shell surface on the overlay layer
// of the run's output, anchored to all its edges, drawn with a desktop
// OpenGL context on an EGL window surface at the output's buffer scale, so
// that the fire has the output's physical pixels. It takes the keyboard
// while it shows, and shows with its first frame: through the module's
// setup nothing covers the output.
#include "host/gl_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/exit_status.h"
#include "host/null/egl_display.h"
#include "host/wayland/wayland_connection.h"
#include "host/wayland/wayland_input.h"
#include "wlr-layer-shell-unstable-v1-client.h"

struct HostWindowParts {
    const WaylandOutput* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int32_t scale = 1;
    uint32_t logicalWidth = 0;  // as last configured; 0 until then
    uint32_t logicalHeight = 0;
    bool closed = false;  // the compositor took the surface away
};

namespace {

EGLDisplay display = EGL_NO_DISPLAY;
bool lost = false;

// How long the compositor has to give the surface its size.
constexpr double configureSeconds = 10.0;

void layerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    auto* parts = static_cast<HostWindowParts*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    parts->logicalWidth = width;
    parts->logicalHeight = height;
    const int physicalWidth = static_cast<int>(width) * parts->scale;
    const int physicalHeight = static_cast<int>(height) * parts->scale;
    if (parts->eglWindow) wl_egl_window_resize(parts->eglWindow, physicalWidth, physicalHeight, 0, 0);
}

void layerClosed(void* data, zwlr_layer_surface_v1*) { static_cast<HostWindowParts*>(data)->closed = true; }

const zwlr_layer_surface_v1_listener layerListener = {layerConfigure, layerClosed};

// The layer surface over the run's output, configured; false when the
// compositor gave it no size in time.
bool makeLayerSurface(WaylandConnection& c, HostWindowParts& parts) {
    parts.surface = wl_compositor_create_surface(c.compositor);
    const uint32_t keyboard = c.layerShellVersion >= 4 ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE : 1;
    parts.layer = zwlr_layer_shell_v1_get_layer_surface(c.layerShell, parts.surface, parts.output->output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "pyrelume");
    zwlr_layer_surface_v1_add_listener(parts.layer, &layerListener, &parts);
    const uint32_t everyEdge = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    zwlr_layer_surface_v1_set_anchor(parts.layer, everyEdge);
    zwlr_layer_surface_v1_set_size(parts.layer, 0, 0);
    // Over panels too: no other surface's exclusive zone moves it.
    zwlr_layer_surface_v1_set_exclusive_zone(parts.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(parts.layer, keyboard);
    wl_surface_set_buffer_scale(parts.surface, parts.scale);
    wl_region* opaque = wl_compositor_create_region(c.compositor);
    wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(parts.surface, opaque);
    wl_region_destroy(opaque);
    wl_surface_commit(parts.surface);
    for (int waits = 0; parts.logicalWidth == 0 && !parts.closed && waits < 100; ++waits) {
        if (!waitForWaylandEvents(c, configureSeconds / 100)) {
            lost = true;
            return false;
        }
    }
    return parts.logicalWidth > 0 && parts.logicalHeight > 0;
}

}  // namespace

bool startWindowSystem() {
    WaylandConnection* c = waylandConnection();
    if (!c || !c->compositor || !c->layerShell) return false;
    display = openEglDisplay(EGL_PLATFORM_WAYLAND_KHR, c->display);
    if (display == EGL_NO_DISPLAY) return false;
    watchSeatInput(*c);
    return true;
}

void stopWindowSystem() {
    closeEglDisplay(display);
    closeWaylandConnection();
}

bool windowSystemLost() { return lost; }

void endForLostDisplay() {
    std::fprintf(stderr, "pyrelume-host: lost the connection to the Wayland compositor\n");
    std::fflush(nullptr);
    std::_Exit(exitFailure);
}

// The size asked for is the output's: a layer surface anchored to every
// edge has the size the compositor gives it.
bool openHostWindow(int, int, HostWindow& out) {
    WaylandConnection* c = waylandConnection();
    const WaylandOutput* output = c ? findOutput(*c, c->runOutput) : nullptr;
    // No alpha: the surface is opaque, whatever alpha the module leaves.
    const EGLConfig config = output ? chooseEglConfig(display, EGL_WINDOW_BIT, 0) : nullptr;
    if (!config) return false;
    HostWindowParts* parts = new (std::nothrow) HostWindowParts;
    if (!parts) return false;
    parts->output = output;
    parts->scale = output->scale;
    HostWindow window;
    window.parts = parts;
    if (!makeLayerSurface(*c, *parts)) {
        closeHostWindow(window);
        return false;
    }
    window.width = static_cast<int>(parts->logicalWidth) * parts->scale;
    window.height = static_cast<int>(parts->logicalHeight) * parts->scale;
    parts->eglWindow = wl_egl_window_create(parts->surface, window.width, window.height);
    if (parts->eglWindow) {
        parts->eglSurface = eglCreatePlatformWindowSurface(display, config, parts->eglWindow, nullptr);
    }
    parts->context = makeCurrentEglContext(display, config, parts->eglSurface);
    if (parts->context == EGL_NO_CONTEXT) {
        closeHostWindow(window);
        return false;
    }
    // The frame pacer keeps to the saver's rate; a swap that waited for the
    // compositor's frame callback would wait for ever on an output that
    // shows nothing (turned off, or going away).
    eglSwapInterval(display, 0);
    out = window;
    return true;
}

// The surface shows with the first frame swapped onto it.
void showHostWindow(HostWindow&, bool) {}
void showHostWindowOn(HostWindow&, const DesktopArea&) {}

void closeHostWindow(HostWindow& window) {
    HostWindowParts* parts = window.parts;
    if (!parts) return;
    destroyEglContext(display, parts->context, parts->eglSurface);
    if (parts->eglWindow) wl_egl_window_destroy(parts->eglWindow);
    if (parts->layer) zwlr_layer_surface_v1_destroy(parts->layer);
    if (parts->surface) wl_surface_destroy(parts->surface);
    if (WaylandConnection* c = waylandConnection()) wl_display_flush(c->display);
    delete parts;
    window.parts = nullptr;
}

// False once input, the output's end or the compositor's closing the
// surface ends the run.
bool pollHostWindow(HostWindow& window) {
    WaylandConnection* c = waylandConnection();
    if (!c || !dispatchWaylandEvents(*c)) {
        lost = true;
        return false;
    }
    return !inputEndedRun() && !window.parts->closed && !window.parts->output->removed;
}

void hostFramebufferSize(const HostWindow& window, int& width, int& height) {
    width = static_cast<int>(window.parts->logicalWidth) * window.parts->scale;
    height = static_cast<int>(window.parts->logicalHeight) * window.parts->scale;
}

void swapHostBuffers(HostWindow& window) {
    if (window.parts) eglSwapBuffers(display, window.parts->eglSurface);
}

HostWindowHandle nativeWindowHandle(const HostWindow&) { return nullptr; }
