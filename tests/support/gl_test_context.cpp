#include "tests/support/gl_test_context.h"

#include <GLFW/glfw3.h>

bool GlTestContext::create(int width, int height) {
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
    if (handle) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(handle);
    }
    glfwTerminate();
}
