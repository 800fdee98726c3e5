// Frame pacing: when DrawStuff steps the fire and with what seconds, and
// when it brings the host window back after a capture.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "capture/desktop_capture.h"
#include "module/module_api.h"
#include "fixtures/frame_scenario.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr double kNoUpdate = -12345.0;  // a frame with no UpdateStuff before its draw
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

struct PacingCase {
    const char* name;
    double interval;
    std::vector<double> frames;    // the seconds passed to UpdateStuff before each draw
    std::vector<int> stepped;      // whether each draw stepped the fire
    std::vector<double> stepSeconds;  // the seconds each step received, in order
};

class FramePacing : public ::testing::TestWithParam<PacingCase> {
protected:
    void SetUp() override { ASSERT_TRUE(context.create(64, 64)); }
    void TearDown() override { EndFrameScenario(); }
    GlTestContext context;
};

// A step flips warpPhase, and its seconds come off the burner spawn timer
// (the cases stay below the half second after which the first burner comes).
TEST_P(FramePacing, StepsAtMostOncePerDrawWithTheFramesSeconds) {
    const PacingCase& c = GetParam();
    StartFrameScenario(0, c.interval);
    engineInfo.viewportWidth = 64;
    engineInfo.viewportHeight = 64;
    std::vector<int> stepped;
    std::vector<double> stepSeconds;
    for (double seconds : c.frames) {
        if (seconds != kNoUpdate) {
            EXPECT_TRUE(UpdateStuff(seconds));
        }
        const int32_t phase = fireState->warpPhase;
        const float spawnTimer = fireState->nextBurnerTimer;
        DrawStuff();
        const bool didStep = fireState->warpPhase != phase;
        stepped.push_back(didStep ? 1 : 0);
        if (didStep) stepSeconds.push_back(static_cast<double>(spawnTimer - fireState->nextBurnerTimer));
    }
    EXPECT_EQ(stepped, c.stepped);
    ASSERT_EQ(stepSeconds.size(), c.stepSeconds.size());
    for (size_t i = 0; i < stepSeconds.size(); ++i) {
        EXPECT_NEAR(stepSeconds[i], c.stepSeconds[i], 1e-6) << "step " << i;
    }
}

const double kSixtieth = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacing,
    ::testing::Values(
        // The timer starts at 0: the first draw steps, then every other one.
        PacingCase{"ShortFrames", kSixtieth, {0.01, 0.01, 0.01, 0.01, 0.01, 0.01},
                   {1, 0, 1, 0, 1, 0}, {0.01, 0.01, 0.01}},
        // A frame of exactly the interval lands the timer on 0.0: no step.
        PacingCase{"ExactInterval", kSixtieth, {0.05, kSixtieth, 0.01}, {1, 0, 1}, {0.05, 0.01}},
        // Long frames step every draw, each with its own seconds; the
        // overshoot is dropped, not carried.
        PacingCase{"LongFrames", kSixtieth, {0.05, 0.05, 0.05, 0.05, 0.05},
                   {1, 1, 1, 1, 1}, {0.05, 0.05, 0.05, 0.05, 0.05}},
        // No limit: every frame with time steps, a frame of 0 never does.
        PacingCase{"NoLimit", 0.0, {0.01, 0.0, 0.02, 0.0, 0.0, 0.003},
                   {1, 0, 1, 0, 0, 1}, {0.01, 0.02, 0.003}},
        PacingCase{"NoUpdateSinceLoading", kSixtieth, {kNoUpdate, kNoUpdate, kNoUpdate},
                   {0, 0, 0}, {}},
        // NaN, infinity and negative frames count as no time passing: the
        // timer neither runs away nor stalls, and pacing goes on after them.
        PacingCase{"UnusableFrameTimes", kSixtieth, {kNaN, kInfinity, -1.0, -kInfinity, 0.05, 0.01, 0.01},
                   {0, 0, 0, 0, 1, 0, 1}, {0.05, 0.01}},
        PacingCase{"UnusableFrameTimesWithoutLimit", 0.0, {0.01, kNaN, -0.5, 0.01},
                   {1, 0, 0, 1}, {0.01, 0.01}}),
    [](const ::testing::TestParamInfo<PacingCase>& param) { return std::string(param.param.name); });

TEST(FramePacingGuards, NothingStepsBeforeSetupFinishesOrAfterTheRunEnds) {
    GlTestContext context;
    ASSERT_TRUE(context.create(64, 64));
    StartFrameScenario(0, kSixtieth);
    UpdateStuff(0.05);
    setupDone = false;
    const int32_t phase = fireState->warpPhase;
    DrawStuff();
    EXPECT_EQ(fireState->warpPhase, phase);
    setupDone = true;
    runEnded = true;
    DrawStuff();
    EXPECT_EQ(fireState->warpPhase, phase);
    EXPECT_EQ(stepTimer, 0.0);
    EndFrameScenario();
}

// A real X window as the host's, watched through a connection of our own.
class HostWindowReturn : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.create(64, 64));
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 200, 120, 80, 0, 0, 0);
        XSync(display, False);
    }
    void TearDown() override {
        EndFrameScenario();
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    void position(int& x, int& y) {
        XWindowAttributes attributes;
        XSync(display, False);
        XGetWindowAttributes(display, window, &attributes);
        x = attributes.x;
        y = attributes.y;
    }
    GlTestContext context;
    Display* display = nullptr;
    Window window = 0;
};

TEST_P(HostWindowReturn, ComesBackAtTheThirdDrawAfterASuccessfulCaptureOnly) {
    const bool captured = GetParam();
    StartFrameScenario(0, kSixtieth);
    captureDesktop = captured;
    engineInfo.hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    engineInfo.viewportWidth = 64;
    engineInfo.viewportHeight = 64;
    for (int draw = 1; draw <= 8; ++draw) {
        UpdateStuff(0.01);
        DrawStuff();
        int x = -1;
        int y = -1;
        position(x, y);
        const bool back = captured && draw == 3;
        EXPECT_EQ(x, back ? 0 : 300) << "draw " << draw;
        EXPECT_EQ(y, back ? 0 : 200) << "draw " << draw;
        if (back) {
            // Put it aside again: no later draw may move it.
            XMoveWindow(display, window, 300, 200);
            XSync(display, False);
        }
    }
    EXPECT_EQ(drawsSinceCapture, captured ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(AfterCapture, HostWindowReturn, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Succeeded" : "Failed");
                         });

}  // namespace
