// What a whole frame costs on the software renderer, next to the least a
// frame could cost: uploading the fire picture and drawing the two layers.
// Both are timed in the same loop, one after the other, so the ratio holds
// however busy the machine is.
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "fire/fire_gl.h"
#include "fire/fire_state.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gl_api.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kFrameSeconds = 0.05;  // above the 1/60 interval: every draw steps
constexpr int kWarmUpSteps = 400;       // 20 s of fire: burners and sparks are alive

GLFWwindow* window = nullptr;

uint32_t makeDesktopTexture() {
    std::vector<uint8_t> pixels(1024 * 1024 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i >> 4);
        pixels[i + 1] = static_cast<uint8_t>(i >> 12);
        pixels[i + 2] = 160;
        pixels[i + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

void startRun(int32_t fireRes) {
    fireState = new FireState();
    fireState->init(ModuleSettings{fireRes, 0, 0, 20, 20, 1});
    fireState->clearBurnMarks();
    desktopTexture = makeDesktopTexture();
    engineInfo.viewportWidth = kWidth;
    engineInfo.viewportHeight = kHeight;
    setupDone = true;
    captureDesktop = false;
    stepInterval = 1.0 / 60.0;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < kWarmUpSteps; ++i) fireState->step(kFrameSeconds);
}

void endRun() {
    GLuint texture = desktopTexture;
    glDeleteTextures(1, &texture);
    desktopTexture = 0;
    fireState->shutdown();
    delete fireState;
    fireState = nullptr;
}

double secondsOf(void (*frame)()) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    glFinish();  // the draw's cost is the renderer's, not the call's
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void fullFrame() {
    UpdateStuff(kFrameSeconds);
    DrawStuff();
}

// The same textures uploaded and drawn, with no simulation: a frame time of
// 0 never steps.
void uploadAndDraw() {
    fireUploadTexture(fireState->fireTexture, fireState->width, fireState->height,
                      fireState->rgbaBuffer);
    UpdateStuff(0.0);
    DrawStuff();
}

void BM_FrameAgainstUploadAndDraw(benchmark::State& state) {
    startRun(static_cast<int32_t>(state.range(0)));
    double full = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        full += secondsOf(fullFrame);
        plain += secondsOf(uploadAndDraw);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = full / n * 1e3;
    state.counters["upload_draw_ms"] = plain / n * 1e3;
    state.counters["ratio"] = full / plain;
    state.SetLabel(fireState->width == 128 ? "Low 128" : fireState->width == 256 ? "Medium 256" : "High 512");
    endRun();
}

BENCHMARK(BM_FrameAgainstUploadAndDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!glfwInit()) {
        std::fprintf(stderr, "frame_bench: needs a display (try xvfb-run)\n");
        return 1;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window = glfwCreateWindow(kWidth, kHeight, "frame_bench", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glViewport(0, 0, kWidth, kHeight);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
