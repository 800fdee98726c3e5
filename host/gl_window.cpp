#include "host/gl_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <GLFW/glfw3.h>
#ifdef _WIN32
#define GLFW_EXPOSE_NATIVE_WIN32
#else
#define GLFW_EXPOSE_NATIVE_X11
#endif
#include <GLFW/glfw3native.h>

namespace {

void reportGlfwError(int code, const char* text) {
    std::fprintf(stderr, "pyrelume-host: GLFW error %d: %s\n", code, text);
}

#ifndef _WIN32
bool displayLost = false;

// Xlib calls this when a connection breaks, then ends the process unless
// the connection's exit handler returns. Ours return: the frame loop ends
// the host with a message instead of Xlib ending it inside some library.
int noteLostDisplay(Display*) {
    displayLost = true;
    return 0;
}

void keepRunning(Display*, void*) { displayLost = true; }
#endif

}  // namespace

bool StartWindowSystem() {
    glfwSetErrorCallback(reportGlfwError);
    if (glfwInit() != GLFW_TRUE) return false;
#ifndef _WIN32
    WatchForLostDisplay(glfwGetX11Display());
#endif
    return true;
}

void WatchForLostDisplay(struct _XDisplay* display) {
#ifndef _WIN32
    XSetIOErrorHandler(noteLostDisplay);
    XSetIOErrorExitHandler(display, keepRunning, nullptr);
#else
    (void)display;
#endif
}

void EndForLostDisplay() {
    std::fprintf(stderr, "pyrelume-host: lost the connection to the X display\n");
    std::fflush(nullptr);
    // No teardown: every call into GL or X could touch the dead connection.
    std::_Exit(1);
}

bool WindowSystemLost() {
#ifdef _WIN32
    return false;
#else
    return displayLost;
#endif
}

void StopWindowSystem() { glfwTerminate(); }

bool ScreenSize(int& width, int& height) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return false;
    width = mode->width;
    height = mode->height;
    return true;
}

bool OpenHostWindow(int width, int height, HostWindow& out) {
    int screenWidth = 0;
    int screenHeight = 0;
    const bool haveScreen = ScreenSize(screenWidth, screenHeight);
    if (width <= 0 || height <= 0) {
        if (!haveScreen) return false;
        width = screenWidth;
        height = screenHeight;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    out.window = glfwCreateWindow(width, height, "Pyrelume", nullptr, nullptr);
    if (!out.window) return false;
    glfwMakeContextCurrent(out.window);
    glfwGetFramebufferSize(out.window, &out.width, &out.height);
    return true;
}

void ShowHostWindow(HostWindow& window, bool fullscreen) {
    glfwShowWindow(window.window);
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode) {
        glfwSetWindowMonitor(window.window, monitor, 0, 0, mode->width, mode->height,
                             mode->refreshRate);
    }
    glfwSwapInterval(1);
}

void ShowHostWindowOn(HostWindow& window, const DesktopArea& area) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        glfwGetMonitorPos(monitors[i], &x, &y);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode && x == area.x && y == area.y && mode->width == area.width &&
            mode->height == area.height) {
            // The fires on the other monitors take the focus in turn; each
            // stays on its monitor regardless.
            glfwSetWindowAttrib(window.window, GLFW_AUTO_ICONIFY, GLFW_FALSE);
            glfwShowWindow(window.window);
            glfwSetWindowMonitor(window.window, monitors[i], 0, 0, mode->width, mode->height,
                                 mode->refreshRate);
            glfwSwapInterval(1);
            return;
        }
    }
    // Monitors that only the server's monitor list knows (made with xrandr
    // --setmonitor) are no video outputs that a window can take over.
    glfwSetWindowAttrib(window.window, GLFW_DECORATED, GLFW_FALSE);
    glfwSetWindowAttrib(window.window, GLFW_FLOATING, GLFW_TRUE);
    glfwSetWindowSize(window.window, area.width, area.height);
    glfwSetWindowPos(window.window, area.x, area.y);
    glfwShowWindow(window.window);
    glfwSwapInterval(1);
}

void CloseHostWindow(HostWindow& window) {
    if (!window.window) return;
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window.window);
    window.window = nullptr;
}

HostWindowHandle NativeWindowHandle(const HostWindow& window) {
#ifdef _WIN32
    return glfwGetWin32Window(window.window);
#else
    return reinterpret_cast<HostWindowHandle>(static_cast<uintptr_t>(glfwGetX11Window(window.window)));
#endif
}
