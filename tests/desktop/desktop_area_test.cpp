// The desktop area: which part of the root a process takes as its desktop.
// The text of an area, and then, against a real X server, a capture of a
// known picture and window moves, which must count from the area's corner,
// for each kind of area the host hands over: one inside the root, one
// outside it (the whole root is taken), and none.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/desktop_capture.h"
#include "capture/desktop_texture_size.h"
#include "platform/gl_api.h"
#include "platform/desktop_handoff.h"
#include "fixtures/frame_scenario.h"
#include "tests/support/gl_test_context.h"
#include "fixtures/root_picture.h"

namespace {

struct TextCase {
    const char* text;
    bool valid;
    DesktopArea area;
};

TEST(DesktopAreaText, OnlyStrictGeometryIsAccepted) {
    const TextCase cases[] = {
        {"1280x800+0+0", true, {0, 0, 1280, 800}},
        {"1024x768+1280+32", true, {1280, 32, 1024, 768}},
        {"1x1+32767+32767", true, {32767, 32767, 1, 1}},
        {"32767x32767+0+0", true, {0, 0, 32767, 32767}},
        {"007x08+09+010", true, {9, 10, 7, 8}},  // leading zeros are still decimal
        {"0x800+0+0", false, {}},                 // nothing to show
        {"1280x0+0+0", false, {}},
        {"32768x800+0+0", false, {}},  // beyond X's coordinates
        {"1280x800+32768+0", false, {}},
        {"99999999999999999999x1+0+0", false, {}},
        {"1280x800-10+0", false, {}},  // from the far edge: not taken
        {"1280x800+-10+0", false, {}},
        {"-1280x800+0+0", false, {}},
        {"+1280x800+0+0", false, {}},
        {"1280x800", false, {}},
        {"1280x800+0", false, {}},
        {"1280x800+0+0+0", false, {}},
        {"1280x800+0+0 ", false, {}},
        {" 1280x800+0+0", false, {}},
        {"1280 x800+0+0", false, {}},
        {"1280X800+0+0", false, {}},
        {"0x10x800+0+0", false, {}},
        {"x800+0+0", false, {}},
        {"1280x+0+0", false, {}},
        {"1280x800++0", false, {}},
        {"", false, {}},
    };
    for (const TextCase& c : cases) {
        DesktopArea area = {-5, -5, -5, -5};
        EXPECT_EQ(parseDesktopArea(c.text, area), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(area.x, c.area.x) << c.text;
            EXPECT_EQ(area.y, c.area.y) << c.text;
            EXPECT_EQ(area.width, c.area.width) << c.text;
            EXPECT_EQ(area.height, c.area.height) << c.text;
        } else {
            EXPECT_EQ(area.x, -5) << "a refused text leaves the area alone: " << c.text;
        }
    }
    DesktopArea area = {};
    EXPECT_FALSE(parseDesktopArea(nullptr, area));
}

struct FitCase {
    DesktopArea area;
    bool fits;
};

TEST(DesktopAreaText, FitsOnlyWhollyInsideTheRoot) {
    const FitCase cases[] = {
        {{0, 0, 2304, 800}, true},    {{1280, 0, 1024, 768}, true}, {{1280, 32, 1024, 768}, true},
        {{1280, 33, 1024, 768}, false}, {{1281, 0, 1024, 768}, false}, {{0, 0, 2305, 1}, false},
        {{-1, 0, 10, 10}, false},     {{0, 0, 0, 10}, false},       {{32767, 32767, 1, 1}, false},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(desktopAreaFits(c.area, 2304, 800), c.fits)
            << c.area.width << "x" << c.area.height << "+" << c.area.x << "+" << c.area.y;
    }
}

constexpr int kBlock = 32;

struct AreaCase {
    const char* name;
    const char* handed;  // null: no area handed over
    bool taken;          // false: the whole root is the desktop
};

class DesktopAreaOnScreen : public ::testing::TestWithParam<AreaCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.paint(BlockPicture{kBlock}));
        const AreaCase& c = GetParam();
        DesktopHandoff handoff;
        handoff.hasArea = c.handed != nullptr;
        if (c.handed) {
            ASSERT_TRUE(parseDesktopArea(c.handed, handoff.area)) << c.handed;
        }
        handOverDesktop(handoff);
        area = c.taken ? handoff.area : DesktopArea{0, 0, root.width, root.height};
    }
    void TearDown() override { handOverDesktop(DesktopHandoff{}); }
    RootPicture root;
    DesktopArea area = {};
};

TEST_P(DesktopAreaOnScreen, TheDesktopWindowIsTheArea) {
    RECT rect = {-1, -1, -1, -1};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, area.width);
    EXPECT_EQ(rect.bottom, area.height);
}

// The grab holds the area's part of the root, and only that: each block
// of the texture and the desktop map is the block at that place in the area.
TEST_P(DesktopAreaOnScreen, TheGrabHoldsTheAreasPictureBottomUp) {
    GlTestContext context;
    ASSERT_TRUE(context.create(64, 64));
    StartFrameScenario(2, 1.0 / 60.0);
    ASSERT_TRUE(GrabDesktop());
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int32_t width = DesktopTextureSide(area.width, maxTexture);
    const int32_t height = DesktopTextureSide(area.height, maxTexture);
    std::vector<uint8_t> texture(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, desktopTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());

    const BlockPicture picture{kBlock};
    auto expectAt = [&](const uint8_t* rgba, int32_t w, int32_t h, const char* what) {
        int checked = 0;
        picture.forEachCentre(area.x, area.y, area.width, area.height, [&](int x, int y) {
            const int32_t column = static_cast<int32_t>(int64_t{x - area.x} * w / area.width);
            const int32_t row = h - 1 - static_cast<int32_t>(int64_t{y - area.y} * h / area.height);
            const uint8_t* p = rgba + (static_cast<size_t>(row) * w + column) * 4;
            EXPECT_EQ((Rgb{p[0], p[1], p[2]}), picture(x, y)) << what << ": root point " << x << "," << y;
            ++checked;
        });
        EXPECT_GT(checked, 4) << what;
    };
    expectAt(texture.data(), width, height, "texture");
    expectAt(fireState->desktopMap, fireState->width, fireState->height, "desktop map");

    GLuint name = desktopTexture;
    glDeleteTextures(1, &name);
    desktopTexture = 0;
    EndFrameScenario();
}

// Window rectangles and moves count from the area's corner, so that the
// module's "back to the corner" puts a window on its own monitor.
TEST_P(DesktopAreaOnScreen, WindowPlacesCountFromTheAreasCorner) {
    Display* display = root.display;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), area.x + 10,
                                              area.y + 20, 50, 40, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));

    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(handle, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 60);
    EXPECT_EQ(rect.bottom, 60);

    ASSERT_TRUE(MoveWindow(handle, 5, 6, 50, 40, FALSE));
    XSync(display, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.x, area.x + 5);
    EXPECT_EQ(attributes.y, area.y + 6);
    XDestroyWindow(display, window);
    XSync(display, False);
}

INSTANTIATE_TEST_SUITE_P(Handed, DesktopAreaOnScreen,
                         ::testing::Values(AreaCase{"good", "320x200+96+64", true},
                                           AreaCase{"outside", "320x200+900+64", false},
                                           AreaCase{"none", nullptr, false}),
                         [](const ::testing::TestParamInfo<AreaCase>& param) { return std::string(param.param.name); });

}  // namespace
