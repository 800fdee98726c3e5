// What the fire costs as a saver. CPU seconds of the whole process (the
// renderer's threads included) for each second of animation, with the
// host's frame cap and without it, measured one after the other in each
// iteration so that their ratio holds however busy the machine is; in a
// shown window of a preview's size, 1920x1080 and 3840x2160, with the
// desktop grabbed from the screen. The X server's own work is not counted. And the grab itself on the whole screen: its time, the
// texture it makes, and the largest texture OpenGL takes.
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>
#include <time.h>

#include <chrono>
#include <cstdio>

#include "capture/desktop_capture.h"
#include "host/frame_pacer.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gl_api.h"
#include "fixtures/frame_scenario.h"

namespace {

constexpr double kAnimatedSeconds = 2.0;

GLFWwindow* window = nullptr;

double processCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Animation {
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    int frames = 0;
};

// The host's frame loop for a while: events, the module's frame with the
// real elapsed time, the swap, and the cap when there is one.
void animate(FramePacer* pacer, Animation& total) {
    using Clock = std::chrono::steady_clock;
    const double cpuStart = processCpuSeconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (Clock::time_point now = start; now - start < std::chrono::duration<double>(kAnimatedSeconds);
         now = Clock::now()) {
        glfwPollEvents();
        UpdateStuff(std::chrono::duration<double>(now - last).count());
        DrawStuff();
        glfwSwapBuffers(window);
        if (pacer) pacer->endFrame();
        last = now;
        ++total.frames;
    }
    total.wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    total.cpuSeconds += processCpuSeconds() - cpuStart;
}

// A running module over the screen's desktop, in the window at this size.
bool startRun(int width, int height) {
    glfwSetWindowSize(window, width, height);
    glfwShowWindow(window);
    glfwPollEvents();
    glViewport(0, 0, width, height);
    StartFrameScenario(1, 1.0 / 60.0);
    engineInfo.viewportWidth = width;
    engineInfo.viewportHeight = height;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return GrabDesktop();
}

void endRun() {
    GLuint texture = desktopTexture;
    glDeleteTextures(1, &texture);
    desktopTexture = 0;
    EndFrameScenario();
    glfwHideWindow(window);
}

void BM_SaverCpuCappedAndUncapped(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!startRun(width, height)) {
        state.SkipWithError("the desktop could not be grabbed");
        endRun();
        return;
    }
    FramePacer pacer(saverFramesPerSecond);
    Animation capped;
    Animation uncapped;
    for (auto _ : state) {
        animate(&pacer, capped);
        animate(nullptr, uncapped);
    }
    state.counters["capped_cpu_s_per_s"] = capped.cpuSeconds / capped.wallSeconds;
    state.counters["uncapped_cpu_s_per_s"] = uncapped.cpuSeconds / uncapped.wallSeconds;
    state.counters["uncapped_to_capped_cpu"] =
        (uncapped.cpuSeconds / uncapped.wallSeconds) / (capped.cpuSeconds / capped.wallSeconds);
    state.counters["capped_fps"] = capped.frames / capped.wallSeconds;
    state.counters["uncapped_fps"] = uncapped.frames / uncapped.wallSeconds;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
    endRun();
}

BENCHMARK(BM_SaverCpuCappedAndUncapped)
    ->Args({320, 240})  // a preview
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_GrabWholeScreen(benchmark::State& state) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    StartFrameScenario(1, 1.0 / 60.0);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    GLint textureWidth = 0;
    GLint textureHeight = 0;
    for (auto _ : state) {
        if (!GrabDesktop()) {
            state.SkipWithError("the desktop could not be grabbed");
            break;
        }
        glFinish();
        state.PauseTiming();
        glBindTexture(GL_TEXTURE_2D, desktopTexture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
        GLuint texture = desktopTexture;
        glDeleteTextures(1, &texture);
        desktopTexture = 0;
        state.ResumeTiming();
    }
    state.counters["texture_width"] = textureWidth;
    state.counters["texture_height"] = textureHeight;
    state.counters["max_texture_size"] = maxTexture;
    if (mode) state.SetLabel("screen " + std::to_string(mode->width) + "x" + std::to_string(mode->height));
    EndFrameScenario();
}

BENCHMARK(BM_GrabWholeScreen)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!glfwInit()) {
        std::fprintf(stderr, "saver_bench: needs a display (try xvfb-run)\n");
        return 1;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window = glfwCreateWindow(640, 480, "saver_bench", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    // As the host asks; a virtual screen does not wait on it, and the cap
    // is then all that holds the loop back.
    glfwSwapInterval(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
