// The null platform's window, GDI and dialog calls, as the module's capture
// and settings dialog make them: the picture handed over is the desktop,
// read pixel for pixel; without one every capture fails cleanly; no dialog
// is ever made; and every context and bitmap obtained is given back.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/picture_files.h"
#include "platform/desktop_handoff.h"
#include "platform/posix/gdi_hooks.h"
#include "platform/posix/picture/picture_file.h"
#include "platform/win32_api.h"
#include "tests/support/temporary_config.h"

namespace {

BITMAPINFO bitmapInfo(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class NullPlatform : public ::testing::Test {
protected:
    void TearDown() override {
        handOverDesktop(DesktopHandoff());
        EXPECT_EQ(gdiLiveRecords(), 0) << "every context and bitmap given back";
    }

    void handOver(DesktopFrom from, const RgbPicture* picture) {
        DesktopHandoff handoff;
        handoff.from = from;
        handoff.picture = picture;
        handOverDesktop(handoff);
    }
};

// A capture as the module makes it: the desktop's context stretched onto a
// memory bitmap twice its size.
TEST_F(NullPlatform, TheHandedPictureIsTheDesktop) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    const std::string path = folder.path() + "/desktop.png";
    ASSERT_TRUE(writeBlocksPng(path, PngLayout::rgb, testPictureWidth, testPictureHeight, colourBlocks));
    RgbPicture picture;
    PictureProblem problem;
    ASSERT_TRUE(readPictureFile(path.c_str(), picture, problem)) << problem.text;
    handOver(DesktopFrom::picture, &picture);

    HWND desktop = GetDesktopWindow();
    RECT bounds = {};
    ASSERT_TRUE(GetWindowRect(desktop, &bounds));
    EXPECT_EQ(bounds.right, testPictureWidth);
    EXPECT_EQ(bounds.bottom, testPictureHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), testPictureWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), testPictureHeight);

    const int width = testPictureWidth * 2;
    const int height = testPictureHeight * 2;
    HDC source = GetWindowDC(desktop);
    ASSERT_NE(source, nullptr);
    HDC memory = CreateCompatibleDC(source);
    const BITMAPINFO info = bitmapInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ original = SelectObject(memory, bitmap);
    ASSERT_TRUE(StretchBlt(memory, 0, 0, width, height, source, 0, 0, bounds.right, bounds.bottom, SRCCOPY));
    // Outside the picture there is nothing to read.
    EXPECT_FALSE(StretchBlt(memory, 0, 0, width, height, source, 1, 0, bounds.right, bounds.bottom, SRCCOPY));

    const uint8_t* pixels = static_cast<const uint8_t*>(bits);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb expected = blockAt(colourBlocks, x, y, width, height);
            const uint8_t* bgr = pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 4u;
            wrong += bgr[2] != expected[0] || bgr[1] != expected[1] || bgr[0] != expected[2];
        }
    }
    EXPECT_EQ(wrong, 0);

    SelectObject(memory, original);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(desktop, source), 1);
}

// Without a picture there is no screen: no rectangle, no context to read,
// whatever the host said the desktop was.
TEST_F(NullPlatform, WithoutAPictureCapturesFail) {
    for (const DesktopFrom from : {DesktopFrom::nothing, DesktopFrom::screen, DesktopFrom::drawable,
                                   DesktopFrom::picture}) {
        SCOPED_TRACE(static_cast<int>(from));
        handOver(from, nullptr);
        HWND desktop = GetDesktopWindow();
        RECT bounds = {};
        EXPECT_FALSE(GetWindowRect(desktop, &bounds));
        EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 0);
        EXPECT_EQ(GetWindowDC(desktop), nullptr);
        EXPECT_EQ(GetDC(nullptr), nullptr);
        // No other window exists to move or measure.
        EXPECT_FALSE(MoveWindow(desktop, 10, 10, 100, 100, TRUE));
        EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(0x400001), &bounds));
    }
}

INT_PTR CALLBACK neverCalled(HWND, UINT, WPARAM, LPARAM) {
    ADD_FAILURE() << "the dialog procedure ran";
    return TRUE;
}

TEST_F(NullPlatform, NoDialogIsMade) {
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, neverCalled, 0), -1);
    EXPECT_FALSE(EndDialog(nullptr, IDOK));
    EXPECT_EQ(GetDlgItem(nullptr, 1), nullptr);
    EXPECT_EQ(SendDlgItemMessageA(nullptr, 1, CB_GETCURSEL, 0, 0), 0);
}

}  // namespace
