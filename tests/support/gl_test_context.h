// A real Mesa OpenGL context for tests, in a hidden window on the display
// the test fixture started.
#pragma once

struct GLFWwindow;

class GlTestContext {
public:
    GlTestContext() = default;
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool create(int width = 64, int height = 64);
    GLFWwindow* window() const { return handle; }

private:
    GLFWwindow* handle = nullptr;
};
