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
    if (!OpenHostWindow(options.width, options.height, options.fullscreen, true, host)) {
        std::fprintf(stderr, "pyrelume-host: cannot open a window with an OpenGL context\n");
        return 1;
    }
    glfwSetKeyCallback(host.window, closeOnEscape);
    // Let the window reach the screen before the module moves it aside.
    glfwPollEvents();
    glViewport(0, 0, host.width, host.height);
    if (!StartModule(module, host.width, host.height, NativeWindowHandle(host))) {
        std::fprintf(stderr, "pyrelume-host: the module never finished its setup\n");
        module.EndStuff();
        CloseHostWindow(host);
        return 1;
    }

    // Frame times start after the setup, whose wait is not a frame.
    const double start = glfwGetTime();
    double last = start;
    while (!glfwWindowShouldClose(host.window)) {
        glfwPollEvents();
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
    }
    module.EndStuff();
    CloseHostWindow(host);
    return 0;
}
