// The host's window on Linux: GLFW's, with its OpenGL context, on X11.
#include "host/gl_window.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "host/exit_status.h"
#include "host/x11/lost_display.h"

struct HostWindowParts {
    GLFWwindow* window = nullptr;
};

namespace {

// The system's reason for the last error GLFW reported, which GLFW reads
// from errno as it reports.
int lastErrorCause = 0;

void reportGlfwError(int code, const char* text) {
    lastErrorCause = errno;
    std::fprintf(stderr, "pyrelume-host: GLFW error %d: %s\n", code, text);
}

void closeOnEscape(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

bool displayLost = false;

// Xlib calls this when a connection breaks, then ends the process unless
// the connection's exit handler returns. Ours return: the frame loop ends
// the host with a message instead of Xlib ending it inside some library.
int noteLostDisplay(Display*) {
    displayLost = true;
    return 0;
}

void keepRunning(Display*, void*) { displayLost = true; }

}  // namespace

bool startWindowSystem() {
    glfwSetErrorCallback(reportGlfwError);
    lastErrorCause = 0;
    if (glfwInit() != GLFW_TRUE) {
        errno = lastErrorCause;
        return false;
    }
    watchForLostDisplay(glfwGetX11Display());
    return true;
}

void watchForLostDisplay(struct _XDisplay* display) {
    XSetIOErrorHandler(noteLostDisplay);
    XSetIOErrorExitHandler(display, keepRunning, nullptr);
}

void endForLostDisplay() {
    std::fprintf(stderr, "pyrelume-host: lost the connection to the X display\n");
    std::fflush(nullptr);
    // No teardown: every call into GL or X could touch the dead connection.
    std::_Exit(exitFailure);
}

bool windowSystemLost() { return displayLost; }

void stopWindowSystem() { glfwTerminate(); }

bool screenSize(int& width, int& height) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return false;
    width = mode->width;
    height = mode->height;
    return true;
}

bool openHostWindow(int width, int height, HostWindow& out) {
    int screenWidth = 0;
    int screenHeight = 0;
    const bool haveScreen = screenSize(screenWidth, screenHeight);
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
    GLFWwindow* window = glfwCreateWindow(width, height, "Pyrelume", nullptr, nullptr);
    if (!window) return false;
    glfwSetKeyCallback(window, closeOnEscape);
    glfwMakeContextCurrent(window);
    out.parts = new HostWindowParts{window};
    glfwGetFramebufferSize(window, &out.width, &out.height);
    return true;
}

void showHostWindow(HostWindow& window, bool fullscreen) {
    glfwShowWindow(window.parts->window);
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode) {
        glfwSetWindowMonitor(window.parts->window, monitor, 0, 0, mode->width, mode->height,
                             mode->refreshRate);
    }
    glfwSwapInterval(1);
}

void showHostWindowOn(HostWindow& window, const DesktopArea& area) {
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
            glfwSetWindowAttrib(window.parts->window, GLFW_AUTO_ICONIFY, GLFW_FALSE);
            glfwShowWindow(window.parts->window);
            glfwSetWindowMonitor(window.parts->window, monitors[i], 0, 0, mode->width, mode->height,
                                 mode->refreshRate);
            glfwSwapInterval(1);
            return;
        }
    }
    // Monitors that only the server's monitor list knows (made with xrandr
    // --setmonitor) are no video outputs that a window can take over.
    glfwSetWindowAttrib(window.parts->window, GLFW_DECORATED, GLFW_FALSE);
    glfwSetWindowAttrib(window.parts->window, GLFW_FLOATING, GLFW_TRUE);
    glfwSetWindowSize(window.parts->window, area.width, area.height);
    glfwSetWindowPos(window.parts->window, area.x, area.y);
    glfwShowWindow(window.parts->window);
    glfwSwapInterval(1);
}

void closeHostWindow(HostWindow& window) {
    if (!window.parts) return;
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window.parts->window);
    delete window.parts;
    window.parts = nullptr;
}

bool pollHostWindow(HostWindow& window) {
    glfwPollEvents();
    return !glfwWindowShouldClose(window.parts->window);
}

void hostFramebufferSize(const HostWindow& window, int& width, int& height) {
    glfwGetFramebufferSize(window.parts->window, &width, &height);
}

void swapHostBuffers(HostWindow& window) { glfwSwapBuffers(window.parts->window); }

HostWindowHandle nativeWindowHandle(const HostWindow& window) {
    return reinterpret_cast<HostWindowHandle>(
        static_cast<uintptr_t>(glfwGetX11Window(window.parts->window)));
}
