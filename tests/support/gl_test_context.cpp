/*
 * Opens a hidden GLFW window with a current OpenGL context, and releases both in the destructor;
 * the error callback is installed before glfwInit so that a failed initialisation is reported too.
 */
#include "tests/support/gl_test_context.h"

#include <GLFW/glfw3.h>

#include <cstdio>

namespace {

// Says why a context could not be made, next to the failed check.
void reportGlfwError(int code, const char* description) {
    std::fprintf(stderr, "GLFW error 0x%x: %s\n", code, description);
}

}  // namespace

bool GlTestContext::create(int width, int height) {
    glfwSetErrorCallback(reportGlfwError);
    if (!glfwInit()) return false;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    handle = glfwCreateWindow(width, height, "test", nullptr, nullptr);
    if (!handle) return false;
    glfwMakeContextCurrent(handle);
    return true;
}

GlTestContext::~GlTestContext() {
    // After a failed create there is no window to destroy, but GLFW may still be initialised, so
    // glfwTerminate runs either way.
    if (handle) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(handle);
    }
    glfwTerminate();
}
