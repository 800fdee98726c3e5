// Desktop capture against a real X server: texture sizes, a known picture
// on the root window grabbed into the texture and the desktop map (rows
// bottom-up), the failure paths, and the host window's moves.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/desktop_capture.h"
#include "capture/desktop_texture_size.h"
#include "platform/gl_api.h"
#include "platform/posix/gdi_hooks.h"
#include "fixtures/frame_scenario.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/known_desktop.h"
#include "fixtures/root_picture.h"

namespace {

// One row: a screen side in pixels, the largest texture side the driver allows, and the texture
// side that must come out.
struct SideCase {
    int32_t source;
    int32_t maxTexture;
    int32_t side;
};

// Covers rounding up, the limit and the refusals. A side of 1025 must go up to 2048, while 1280
// under a limit of 1024 stays at 1024. The row for 1 << 29 has a limit twice as high on purpose: a
// result rounded one power too far would be 1 << 30, which the limit would not cut back and so
// would not hide.
TEST(DesktopTextureSide, SmallestPowerOfTwoLimitedToTheLargestTexture) {
    const SideCase cases[] = {
        {1024, 16384, 1024}, {768, 16384, 1024},   // 1024 x 768 gives 1024 x 1024
        {1280, 16384, 2048}, {1024, 16384, 1024},  // 1280 x 1024 gives 2048 x 1024
        {1920, 16384, 2048}, {1080, 16384, 2048},  // 1920 x 1080 gives 2048 x 2048
        {1025, 16384, 2048}, {1023, 16384, 1024}, {3, 16384, 4},
        {1280, 1024, 1024},  {1024, 1024, 1024},   // squeezed into a small largest size
        {5000, 4096, 4096},  {2, 1, 1},
        {1, 16384, 1},                             // the logarithm of 1 is 0: 2^0
        {1 << 29, 1 << 30, 1 << 29},               // where the quotient of logarithms errs
        {(1 << 30) + 1, 1 << 30, 1 << 30},
        {0, 16384, 0}, {-7, 16384, 0},             // nothing to grab: no texture
        {1024, 0, 0}, {1024, -1, 0},               // no usable largest size
    };
    for (const SideCase& c : cases) {
        EXPECT_EQ(DesktopTextureSide(c.source, c.maxTexture), c.side)
            << "source " << c.source << ", largest " << c.maxTexture;
    }
}

// Holds a connection for the whole test and paints the known picture as
// the root's background.
class KnownDesktop : public RootPicture {
public:
    // Hides the base's paint, hence the qualified call below. The connection is opened first
    // because the picture is laid out over the root's width and height, which are read only
    // afterwards and copied into the lambda.
    bool paint() {
        if (!open()) return false;
        const int w = width;
        const int h = height;
        return RootPicture::paint([w, h](int x, int y) { return knowndesktop::colourAt(x, y, w, h); });
    }
};

// The name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores. The flag says whether the pixel store is upset before the grab.
struct PixelStoreCase {
    const char* name;
    bool hostile;
};

class DesktopGrab : public ::testing::TestWithParam<PixelStoreCase> {
protected:
    // A failed assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(desktop.paint());
        ASSERT_TRUE(context.create(64, 64));
        StartFrameScenario(1, 1.0 / 60.0);
    }
    // Resets what lives outside the fixture, so that the next test in the process starts clean. GL
    // ignores the texture name 0, so a grab that made no texture needs no case of its own. With
    // the name zeroed, a later check for a texture cannot pass on an old one.
    void TearDown() override {
        GLuint texture = desktopTexture;
        glDeleteTextures(1, &texture);
        desktopTexture = 0;
        EndFrameScenario();
        gdiFailBitmapCreation(false);
    }
    KnownDesktop desktop;
    GlTestContext context;
};

// Row lengths and skips that, if they reached the scaling or the upload,
// would read or write far past our buffers.
const GLenum kStoreNames[] = {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                              GL_UNPACK_ALIGNMENT,  GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,
                              GL_PACK_SKIP_PIXELS,  GL_PACK_ALIGNMENT};
// Paired by index with the names above. Each value is one GL accepts (an alignment may be 1, 2, 4
// or 8) and differs from GL's default of 0, or 4 for the alignments, so a grab that merely reset
// the store would be noticed.
const GLint kHostileStore[] = {3000, 17, 9, 8, 5000, 23, 11, 8};

TEST_P(DesktopGrab, TheDesktopLandsInTheTextureAndTheDesktopMapBottomUp) {
    if (GetParam().hostile) {
        for (size_t i = 0; i < 8; ++i) glPixelStorei(kStoreNames[i], kHostileStore[i]);
    }
    // Compared with the count after the grab, not with zero, so records already alive do not
    // matter.
    const int records = gdiLiveRecords();
    ASSERT_TRUE(GrabDesktop());
    EXPECT_EQ(gdiLiveRecords(), records) << "every context and bitmap given back";
    if (GetParam().hostile) {
        for (size_t i = 0; i < 8; ++i) {
            GLint value = 0;
            glGetIntegerv(kStoreNames[i], &value);
            EXPECT_EQ(value, kHostileStore[i]) << "the host's pixel store is restored";
        }
        // The pack values steer glGetTexImage too: left in place, a row length of 5000 and 23
        // skipped rows would make the read-back below write past its buffer. The unpack values
        // play no part in reading back.
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // A root of 1280 x 800, for example, must give 2048 x 1024 where the driver allows it.
    const int32_t width = DesktopTextureSide(desktop.width, maxTexture);
    const int32_t height = DesktopTextureSide(desktop.height, maxTexture);
    ASSERT_NE(desktopTexture, 0u);
    glBindTexture(GL_TEXTURE_2D, desktopTexture);
    GLint levelWidth = 0;
    GLint levelHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
    EXPECT_EQ(levelWidth, width);
    EXPECT_EQ(levelHeight, height);
    const GLenum parameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                 GL_TEXTURE_MAG_FILTER};
    const GLint wanted[] = {GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_LINEAR};
    for (int i = 0; i < 4; ++i) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameters[i], &value);
        EXPECT_EQ(value, wanted[i]) << "parameter " << i;
    }

    // Widened before multiplying: 32768 x 32768 texels of four bytes would overflow an int.
    std::vector<uint8_t> texture(static_cast<size_t>(width) * height * 4);
    // The hostile case leaves 8 here; 1 packs the rows without padding, as the buffer's size
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
    knowndesktop::expectPicture(texture.data(), width, height, "texture", true);
    knowndesktop::expectPicture(fireState->desktopMap, fireState->width, fireState->height, "desktop map",
                                true);
}

INSTANTIATE_TEST_SUITE_P(PixelStore, DesktopGrab,
                         ::testing::Values(PixelStoreCase{"AsGLStartsIt", false},
                                           PixelStoreCase{"LeftHostileByTheHost", true}),
                         [](const ::testing::TestParamInfo<PixelStoreCase>& param) {
                             return std::string(param.param.name);
                         });

// The switch is on only around the grab, so the failure falls there and nowhere else.
TEST(DesktopGrabFailure, NoBitmapMeansNoTextureAndNothingKept) {
    KnownDesktop desktop;
    ASSERT_TRUE(desktop.paint());
    GlTestContext context;
    ASSERT_TRUE(context.create(64, 64));
    StartFrameScenario(0, 1.0 / 60.0);
    const int records = gdiLiveRecords();
    gdiFailBitmapCreation(true);
    EXPECT_FALSE(GrabDesktop());
    gdiFailBitmapCreation(false);
    EXPECT_EQ(desktopTexture, 0u);
    EXPECT_EQ(gdiLiveRecords(), records);
    const size_t bytes = static_cast<size_t>(fireState->width) * fireState->height * 4;
    size_t zeros = 0;
    // Counts the zero bytes, so a spoiled map gives one failure with a number instead of one for
    // each byte.
    for (size_t i = 0; i < bytes; ++i) zeros += fireState->desktopMap[i] == 0;
    EXPECT_EQ(zeros, bytes) << "the desktop map keeps the zeros of init";
    EndFrameScenario();
}

// The host's window, watched through a connection of our own.
class HostWindowMoves : public ::testing::Test {
protected:
    // The handle is the X window id itself, cast. The sync makes sure the server has the window
    // before the code under test, on another connection, asks for it.
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        engineInfo.hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    }
    void TearDown() override {
        engineInfo.hostWindow = nullptr;
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    // The position is relative to the parent, which is the root as long as no window manager
    // reparents the window.
    XWindowAttributes attributes() {
        XSync(display, False);
        XWindowAttributes result;
        XGetWindowAttributes(display, window, &result);
        return result;
    }
    Display* display = nullptr;
    Window window = 0;
};

// Aside to its bottom-right corner; back to where it was before the move
// aside, whatever moved it meanwhile: the origin for a window that started
// there, as the host engine's does.
TEST_F(HostWindowMoves, AsideToItsBottomRightCornerThenBackToWhereItWas) {
    const struct {
        int x, y;
    } starts[] = {{0, 0}, {30, 40}};
    for (const auto& start : starts) {
        SCOPED_TRACE("starting at " + std::to_string(start.x) + "," + std::to_string(start.y));
        XMoveWindow(display, window, start.x, start.y);
        XSync(display, False);
        MoveHostWindow(false);
        XWindowAttributes moved = attributes();
        EXPECT_EQ(moved.x, start.x + 200);
        EXPECT_EQ(moved.y, start.y + 100);
        EXPECT_EQ(moved.width, 200);
        EXPECT_EQ(moved.height, 100);

        XMoveWindow(display, window, 300, 250);
        XSync(display, False);
        MoveHostWindow(true);
        moved = attributes();
        EXPECT_EQ(moved.x, start.x);
        EXPECT_EQ(moved.y, start.y);
        EXPECT_EQ(moved.width, 200);
        EXPECT_EQ(moved.height, 100);
    }
}

// A window that is gone raises X errors; they must fail the call, not end
// the process.
TEST_F(HostWindowMoves, NullAndVanishedWindowsAreLeftAlone) {
    engineInfo.hostWindow = nullptr;
    MoveHostWindow(true);
    MoveHostWindow(false);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 5, 5, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    // The id was real and must be dead by the time it is handed over; without the sync the other
    // connection might still find the window.
    XSync(display, False);
    engineInfo.hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(gone));
    MoveHostWindow(true);
    MoveHostWindow(false);
    RECT rect = {1, 2, 3, 4};
    EXPECT_FALSE(GetWindowRect(engineInfo.hostWindow, &rect));
    EXPECT_EQ(GetWindowDC(engineInfo.hostWindow), nullptr);
    // The last call moves aside, so a stray move would leave our window at x 200.
    EXPECT_EQ(attributes().x, 0) << "our own window was not touched";
}

// Run with DISPLAY unset (a ctest entry of its own): no server, no capture.
TEST(NoDisplay, CaptureFailsCleanly) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "runs without an X server only";
    EXPECT_EQ(GetDesktopWindow(), nullptr);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);

    // A fire that looks initialised, without GL: the grab must stop before
    // touching it.
    FireState fire;
    uint8_t heat[16] = {};
    std::vector<uint8_t> map(8 * 8 * 4, 0);
    fire.heatA = heat;
    fire.width = 8;
    fire.height = 8;
    fire.desktopMap = map.data();
    fireState = &fire;
    // Not null, so the moves below cannot stop at the check for a missing window and have to cope
    // with the missing server.
    engineInfo.hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x400001));
    EXPECT_FALSE(GrabDesktop());
    MoveHostWindow(false);
    MoveHostWindow(true);
    EXPECT_EQ(desktopTexture, 0u);
    EXPECT_EQ(gdiLiveRecords(), 0);
    for (uint8_t byte : map) ASSERT_EQ(byte, 0);
    // The buffers belong to this function, so the fire lets go of them, and the global of the
    // fire, before they go out of scope.
    fire.heatA = nullptr;
    fire.desktopMap = nullptr;
    fireState = nullptr;
}

}  // namespace
