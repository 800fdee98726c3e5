#include <cstdio>

#include <GLFW/glfw3.h>

#include "host/gl_window.h"
#include "host/host_runs.h"
#include "host/module_driver.h"

namespace {

void closeOnEscape(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

}  // namespace

int RunWindowed(const ModuleExports& module, const HostOptions& options) {
    HostWindow host;
    if (!OpenHostWindow(options.width, options.height, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot open a window with an OpenGL context\n");
        return 1;
    }
    glfwSetKeyCallback(host.window, closeOnEscape);
    // A window in a window manager's care may refuse to be moved off the
    // screen (a full-screen one always does), so a window shown before the
    // setup could hide the desktop from the grab. A windowed run shows its
    // window at once and lets the module move it; a full-screen run shows
    // its window once the module is ready.
    if (!options.fullscreen) {
        ShowHostWindow(host, false);
        glfwPollEvents();
    }
    glViewport(0, 0, host.width, host.height);
    if (!StartModule(module, host.width, host.height, NativeWindowHandle(host))) {
        CloseHostWindow(host);
        return 1;
    }
    if (options.fullscreen) ShowHostWindow(host, true);

    // Frame times start after the setup, whose wait is not a frame.
    const double start = glfwGetTime();
    double last = start;
    while (!glfwWindowShouldClose(host.window)) {
        glfwPollEvents();
        if (WindowSystemLost()) EndForLostDisplay();
        const double now = glfwGetTime();
        if (options.seconds > 0.0 && now - start >= options.seconds) break;
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(host.window, &width, &height);
        if (width != host.width || height != host.height) {
            host.width = width;
            host.height = height;
            ResizeModule(module, width, height, NativeWindowHandle(host));
        }
        glViewport(0, 0, host.width, host.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RunModuleFrame(module, now - last);
        last = now;
        glfwSwapBuffers(host.window);
        if (WindowSystemLost()) EndForLostDisplay();
    }
    module.EndStuff();
    CloseHostWindow(host);
    return 0;
}
