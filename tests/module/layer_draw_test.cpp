// The two-layer draw read back from the framebuffer: the desktop where the
// fire is transparent, the fire's colour where it is opaque, the fire's
// first row at the top, both quads over the whole viewport, and the GL state
// a draw leaves behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fire/fire_gl.h"
#include "module/module_api.h"
#include "platform/gl_api.h"
#include "fixtures/frame_scenario.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr int kDesktopSide = 64;
using Rgb = std::array<int, 3>;

const Rgb kMagenta = {255, 0, 255};       // the clear colour: what no quad covered
const Rgb kDesktopBottom = {0, 0, 255};   // desktop rows 0..31 (its bottom half)
const Rgb kDesktopTop = {0, 255, 0};
const Rgb kWhite = {255, 255, 255};
const Rgb kFireRed = {255, 0, 0};

// The desktop texture keeps the desktop's bottom row first.
uint32_t makeDesktopTexture() {
    std::vector<uint8_t> pixels(kDesktopSide * kDesktopSide * 4);
    for (int row = 0; row < kDesktopSide; ++row) {
        const Rgb& colour = row < kDesktopSide / 2 ? kDesktopBottom : kDesktopTop;
        for (int column = 0; column < kDesktopSide; ++column) {
            uint8_t* p = &pixels[(row * kDesktopSide + column) * 4];
            p[0] = static_cast<uint8_t>(colour[0]);
            p[1] = static_cast<uint8_t>(colour[1]);
            p[2] = static_cast<uint8_t>(colour[2]);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDesktopSide, kDesktopSide, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

// Fire rows 0..W/2-1 (the top half on screen): opaque red on the left,
// transparent on the right. Lower half: white at half alpha on the left,
// transparent on the right.
void fillFireTexture() {
    const int32_t side = fireState->width;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            uint8_t* p = &fireState->rgbaBuffer[(row * side + column) * 4];
            const bool top = row < side / 2;
            const bool left = column < side / 2;
            const Rgb colour = top ? kFireRed : kWhite;
            p[0] = static_cast<uint8_t>(colour[0]);
            p[1] = static_cast<uint8_t>(colour[1]);
            p[2] = static_cast<uint8_t>(colour[2]);
            p[3] = left ? (top ? 255 : 128) : 0;
        }
    }
    fireUploadTexture(fireState->fireTexture, side, side, fireState->rgbaBuffer);
}

Rgb pixelAt(int x, int y) {  // y from the bottom, as GL counts
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

void expectNear(const Rgb& actual, const Rgb& expected, int tolerance, const char* where) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << where << ": channel " << i << " is " << actual[i] << ", want " << expected[i];
    }
}

class LayerDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.create(kWidth, kHeight));
        glViewport(0, 0, kWidth, kHeight);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // as setup leaves it
        StartFrameScenario(0, 1.0 / 60.0);
        engineInfo.viewportWidth = kWidth;
        engineInfo.viewportHeight = kHeight;
        ASSERT_TRUE(fireState->ready());
        fillFireTexture();
    }
    void TearDown() override {
        GLuint texture = desktopTexture;
        glDeleteTextures(1, &texture);
        EndFrameScenario();
    }
    void clearAndDraw() {
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawStuff();  // no UpdateStuff: frame time 0, no step replaces our fire picture
        glFinish();
    }
    GlTestContext context;
};

TEST_F(LayerDraw, FireOverDesktopByAlphaWithTheFiresFirstRowOnTop) {
    desktopTexture = makeDesktopTexture();
    clearAndDraw();
    expectNear(pixelAt(50, 75), kFireRed, 2, "top left: opaque fire");
    expectNear(pixelAt(150, 75), kDesktopTop, 2, "top right: transparent fire, desktop top");
    expectNear(pixelAt(150, 25), kDesktopBottom, 2, "bottom right: desktop bottom");
    // White at alpha 128 over blue.
    expectNear(pixelAt(50, 25), Rgb{128, 128, 255}, 3, "bottom left: half-blended fire");
}

// GL_CLAMP blends the texture border into the outermost pixels, so the
// corners are checked only for being covered at all.
TEST_F(LayerDraw, BothQuadsSpanTheWholeViewport) {
    desktopTexture = makeDesktopTexture();
    clearAndDraw();
    const int corners[4][2] = {{0, 0}, {kWidth - 1, 0}, {kWidth - 1, kHeight - 1}, {0, kHeight - 1}};
    for (const auto& corner : corners) {
        EXPECT_NE(pixelAt(corner[0], corner[1]), kMagenta) << corner[0] << "," << corner[1];
    }
}

// Without a capture the desktop texture is 0 and the fire burns over white.
TEST_F(LayerDraw, NoCaptureMeansAWhiteBackground) {
    desktopTexture = 0;
    clearAndDraw();
    expectNear(pixelAt(150, 75), kWhite, 1, "top right");
    expectNear(pixelAt(150, 25), kWhite, 1, "bottom right");
    expectNear(pixelAt(50, 75), kFireRed, 2, "top left");
}

// Whatever the host left, the draw sets its own matrices and states and
// leaves them so: ortho over the viewport, identity model-view, texturing
// on, depth, lighting and blending off, the fire texture bound.
TEST_F(LayerDraw, SetsAndLeavesItsOwnState) {
    desktopTexture = makeDesktopTexture();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5.0f, 7.0f, -3.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    clearAndDraw();
    expectNear(pixelAt(50, 75), kFireRed, 2, "top left after hostile state");

    GLfloat projection[16];
    GLfloat modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    const GLfloat ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0,
                               0, 0, -1, 0, -1, -1, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], ortho[i]) << "projection " << i;
        EXPECT_FLOAT_EQ(modelView[i], (i % 5 == 0) ? 1.0f : 0.0f) << "model-view " << i;
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), fireState->fireTexture);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (GLfloat channel : colour) EXPECT_FLOAT_EQ(channel, 1.0f);
}

// A viewport of no size draws nothing and breaks nothing; pacing goes on.
TEST_F(LayerDraw, EmptyViewportDrawsNothingButStillPaces) {
    desktopTexture = makeDesktopTexture();
    const int sizes[][2] = {{0, 0}, {0, kHeight}, {kWidth, 0}, {-5, kHeight}, {kWidth, -1}};
    for (const auto& size : sizes) {
        engineInfo.viewportWidth = size[0];
        engineInfo.viewportHeight = size[1];
        const int32_t phase = fireState->warpPhase;
        UpdateStuff(0.05);
        clearAndDraw();
        EXPECT_NE(fireState->warpPhase, phase) << size[0] << "x" << size[1];
        EXPECT_EQ(pixelAt(kWidth / 2, kHeight / 2), kMagenta) << size[0] << "x" << size[1];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// After a resize the host sets a new viewport and tells the module; the
// next draw's projection covers the new size.
TEST_F(LayerDraw, DrawsToTheLatestViewportSize) {
    desktopTexture = makeDesktopTexture();
    glViewport(0, 0, kWidth / 2, kHeight / 2);
    engineInfo.viewportWidth = kWidth / 2;
    engineInfo.viewportHeight = kHeight / 2;
    clearAndDraw();
    expectNear(pixelAt(25, 37), kFireRed, 2, "top left of the smaller viewport");
    expectNear(pixelAt(75, 12), kDesktopBottom, 2, "bottom right of the smaller viewport");
    EXPECT_EQ(pixelAt(150, 75), kMagenta);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / (kWidth / 2));
    EXPECT_FLOAT_EQ(projection[5], 2.0f / (kHeight / 2));
}

}  // namespace
