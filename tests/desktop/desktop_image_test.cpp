// Any picture as the desktop. The host, given each file of the shared
// table, burns the picture or says in one line why it cannot and burns a
// white background, exiting 1 after the run; the platform layer, told by
// the environment, hands the picture to the very capture that reads the
// screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/desktop_capture.h"
#include "capture/desktop_texture_size.h"
#include "platform/gl_api.h"
#include "platform/posix/desktop_image.h"
#include "platform/posix/gdi_hooks.h"
#include "platform/posix/picture/picture_file.h"
#include "tests/support/eventually.h"
#include "fixtures/frame_scenario.h"
#include "tests/support/gl_test_context.h"
#include "fixtures/host_process.h"
#include "fixtures/picture_files.h"
#include "tests/support/png_picture.h"
#include "tests/support/temporary_config.h"

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;
const Rgb kWhite = {255, 255, 255};

// Fractions of the way across and down, each well inside one of the
// picture's blocks, and above the first frame's bottom rows, where the
// cooling noise already shows.
struct Point {
    double across;
    double down;
};
const Point kPoints[] = {{0.15, 0.2}, {0.5, 0.15}, {0.85, 0.3}, {0.15, 0.8},
                         {0.35, 0.7}, {0.65, 0.8}, {0.85, 0.7}};

Rgb pixelOf(const uint8_t* rgb, int width, int x, int y) {
    const uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

// The hosts run a few at a time: each waits a second for the screen to
// repaint before it grabs.
constexpr size_t kHostsAtOnce = 4;
// The user's own way to name a picture, which the host reads.
constexpr const char* userPictureVariable = "PYRELUME_DESKTOP_IMAGE";

// Runs each command with its changes to the environment (none when there
// are fewer of those than commands).
void runAll(const std::vector<std::vector<std::string>>& commands,
            const std::vector<std::vector<std::string>>& environments,
            std::vector<ProcessResult>& results) {
    results.assign(commands.size(), ProcessResult());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t i = 0; i < kHostsAtOnce; ++i) {
        workers.emplace_back([&] {
            for (size_t job = next++; job < commands.size(); job = next++) {
                results[job] = runProcess(commands[job], job < environments.size()
                                                             ? environments[job]
                                                             : std::vector<std::string>());
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
}

// What the host said in its own name, line by line.
std::vector<std::string> hostLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("pyrelume-host:", 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST(DesktopImageHost, EachFileIsBurnedOrRefusedInOneLine) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    std::vector<const PictureFileCase*> cases;
    std::vector<std::vector<std::string>> commands;
    for (const PictureFileCase& c : pictureFileCases()) {
        const std::string path = folder.path() + "/" + c.name;
        ASSERT_TRUE(c.make(path)) << c.name;
        std::string why;
        if (!caseApplies(c, path, why)) {
            std::printf("[  SKIPPED ] %s: %s\n", c.name, why.c_str());
            continue;
        }
        cases.push_back(&c);
        commands.push_back({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless",
                            "--frames", "1", "--window",
                            std::to_string(kViewWidth) + "x" + std::to_string(kViewHeight),
                            "--out", folder.path() + "/frames-" + c.name, "--desktop-image", path});
    }
    std::vector<ProcessResult> results;
    runAll(commands, {}, results);

    for (size_t i = 0; i < cases.size(); ++i) {
        const PictureFileCase& c = *cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = folder.path() + "/" + c.name;
        EXPECT_EQ(results[i].status, c.problem ? 1 : 0) << results[i].output;
        // One line either way: the picture burned is not the live screen.
        const std::vector<std::string> said = {
            c.problem ? "pyrelume-host: desktop image " + path + " " + c.problem + "; burning a white background"
                      : "pyrelume-host: desktop picture from the file " + path};
        EXPECT_EQ(hostLines(results[i].output), said);

        Picture frame;
        ASSERT_TRUE(readPng(framePath(folder.path() + "/frames-" + c.name, 0), frame));
        ASSERT_EQ(frame.width, kViewWidth);
        ASSERT_EQ(frame.height, kViewHeight);
        // The picture the platform layer decodes, stretched over the view.
        RgbPicture picture;
        PictureProblem problem;
        const bool usable = readPictureFile(path.c_str(), picture, problem);
        ASSERT_EQ(usable, c.problem == nullptr);
        for (const Point& point : kPoints) {
            const int x = static_cast<int>(point.across * kViewWidth);
            const int y = static_cast<int>(point.down * kViewHeight);
            const Rgb want =
                usable ? pixelOf(picture.rgb, picture.width,
                                 static_cast<int>(point.across * picture.width),
                                 static_cast<int>(point.down * picture.height))
                       : kWhite;
            EXPECT_EQ(pixelOf(frame.rgb.data(), frame.width, x, y), want)
                << "at column " << x << ", row " << y << " from the top";
        }
    }
}

struct NamingCase {
    const char* name;
    const char* inEnvironment;  // file named by the environment; null: none
    const char* byOption;       // file named by --desktop-image; null: none
    const char* refused;        // the file the host reports; null: none
};

// The environment alone names the picture, and is checked like the option;
// the option wins over it.
TEST(DesktopImageHost, TheOptionOrElseTheEnvironmentNamesThePicture) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    const std::string good = folder.path() + "/good.png";
    const std::string bad = folder.path() + "/bad.png";
    ASSERT_TRUE(writeBlocksPng(good, PngLayout::rgb, testPictureWidth, testPictureHeight,
                               colourBlocks));
    const NamingCase cases[] = {
        {"environment", "bad.png", nullptr, "bad.png"},
        {"option over environment", "bad.png", "good.png", nullptr},
        {"option", nullptr, "bad.png", "bad.png"},
    };
    std::vector<std::vector<std::string>> commands;
    std::vector<std::vector<std::string>> environments;
    for (const NamingCase& c : cases) {
        std::vector<std::string> command = {
            PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless", "--frames", "1",
            "--window", "32x24", "--out", folder.path() + "/frames-" + c.name};
        if (c.byOption) {
            command.push_back("--desktop-image");
            command.push_back(folder.path() + "/" + c.byOption);
        }
        commands.push_back(command);
        environments.push_back({c.inEnvironment ? std::string(userPictureVariable) + "=" +
                                                      folder.path() + "/" + c.inEnvironment
                                                : std::string(userPictureVariable)});
    }
    std::vector<ProcessResult> results;
    runAll(commands, environments, results);
    for (size_t i = 0; i < commands.size(); ++i) {
        const NamingCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(results[i].status, c.refused ? 1 : 0) << results[i].output;
        // The file the host reports is the one it took.
        const std::vector<std::string> said = {
            c.refused ? "pyrelume-host: desktop image " + folder.path() + "/" + c.refused +
                            " cannot be opened (No such file or directory); burning a white background"
                      : "pyrelume-host: desktop picture from the file " + folder.path() + "/" + c.byOption};
        EXPECT_EQ(hostLines(results[i].output), said);
    }
}

// The host decodes the picture and lends it to the module, which decodes
// nothing again: the file is opened once, across every process of the run.
TEST(DesktopImageHost, ThePictureIsDecodedOnce) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    const std::string path = folder.path() + "/desktop.jpg";
    ASSERT_TRUE(writeBlocksJpeg(path, testPictureWidth, testPictureHeight, colourBlocks, false, true));
    // The kernel tells every open of the file; each is followed by its
    // close, so no two opens in a row can be merged into one event.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE), 0);
    const ProcessResult result = runProcess({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH,
                                             "--headless", "--frames", "1", "--window", "32x24",
                                             "--out", folder.path() + "/frames", "--desktop-image", path});
    ASSERT_EQ(result.status, 0) << result.output;
    int opened = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t size; (size = read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++opened;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(opened, 1);
}

// A stop signal while the picture is decoded ends the run then, with
// status 0, before the module is loaded: nothing is rendered.
TEST(DesktopImageHost, AStopWhileDecodingEndsTheRunAtOnce) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    // The costliest kind the decoder takes, large enough to be caught at it.
    const std::string path = folder.path() + "/slow.jpg";
    ASSERT_TRUE(writeBlocksJpegOf(path, 4096, 4096, colourBlocks, JpegKind::noiseBitByBit));
    ProcessResult result;
    std::thread host([&] {
        result = runProcess({PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH, "--headless",
                             "--frames", "1", "--window", "32x24", "--out", folder.path() + "/frames",
                             "--desktop-image", path});
    });
    // Once the host has the file open, it is decoding it.
    pid_t decoding = 0;
    const bool caught = eventually([&] {
        for (const pid_t child : childrenOf(getpid())) {
            std::error_code failure;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", failure)) {
                if (std::filesystem::read_symlink(fd.path(), failure) == path) decoding = child;
            }
        }
        return decoding != 0;
    }, 30.0);
    if (caught) kill(decoding, SIGTERM);
    host.join();
    ASSERT_TRUE(caught) << "the host was never seen decoding";
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("module:"), std::string::npos) << result.output;
    EXPECT_TRUE(filesBelow(folder.path() + "/frames").empty());
}

// In one process: the desktop window takes the picture's size, and the
// module's capture grabs the picture, rows bottom-up as from the screen.
TEST(DesktopImageCapture, TheGrabTakesThePictureInsteadOfTheScreen) {
    const TemporaryConfig folder;
    ASSERT_TRUE(folder.ready());
    const std::string path = folder.path() + "/desktop.png";
    ASSERT_TRUE(writeBlocksPng(path, PngLayout::rgb, testPictureWidth, testPictureHeight,
                               colourBlocks));
    RgbPicture picture;
    PictureProblem problem;
    ASSERT_TRUE(readPictureFile(path.c_str(), picture, problem)) << problem.text;
    DesktopHandoff handoff;
    handoff.from = DesktopFrom::picture;
    handoff.picture = &picture;
    handOverDesktop(handoff);

    RECT bounds = {};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &bounds));
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, testPictureWidth);
    EXPECT_EQ(bounds.bottom, testPictureHeight);

    GlTestContext context;
    ASSERT_TRUE(context.create(64, 64));
    StartFrameScenario(1, 1.0 / 60.0);
    const int records = gdiLiveRecords();
    ASSERT_TRUE(GrabDesktop());
    EXPECT_EQ(gdiLiveRecords(), records) << "every context and bitmap given back";

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int32_t width = DesktopTextureSide(testPictureWidth, maxTexture);
    const int32_t height = DesktopTextureSide(testPictureHeight, maxTexture);
    ASSERT_NE(desktopTexture, 0u);
    std::vector<uint8_t> texture(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, desktopTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
    for (const Point& point : kPoints) {
        const Rgb want = blockAt(colourBlocks, static_cast<int>(point.across * testPictureWidth),
                                 static_cast<int>(point.down * testPictureHeight),
                                 testPictureWidth, testPictureHeight);
        const int column = static_cast<int>(point.across * width);
        const int row = height - 1 - static_cast<int>(point.down * height);  // bottom-up
        const uint8_t* texel = &texture[(static_cast<size_t>(row) * width + column) * 4];
        EXPECT_EQ((Rgb{texel[0], texel[1], texel[2]}), want) << "texture at " << column << ", " << row;
        const int mapColumn = static_cast<int>(point.across * fireState->width);
        const int mapRow = fireState->height - 1 - static_cast<int>(point.down * fireState->height);
        const uint8_t* mapped =
            fireState->desktopMap + (static_cast<size_t>(mapRow) * fireState->width + mapColumn) * 4;
        EXPECT_EQ((Rgb{mapped[0], mapped[1], mapped[2]}), want)
            << "desktop map at " << mapColumn << ", " << mapRow;
    }
    GLuint name = desktopTexture;
    glDeleteTextures(1, &name);
    desktopTexture = 0;
    EndFrameScenario();

    // A region reaching past the picture fails, as one past the screen does;
    // one inside it is copied, blue, green, red and a zero byte.
    HWND desktop = GetDesktopWindow();
    HDC desktopDc = GetWindowDC(desktop);
    HDC memoryDc = CreateCompatibleDC(desktopDc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ original = SelectObject(memoryDc, bitmap);
    EXPECT_FALSE(StretchBlt(memoryDc, 0, 0, 4, 4, desktopDc, testPictureWidth - 8, 0, 10, 10, SRCCOPY));
    EXPECT_FALSE(StretchBlt(memoryDc, 0, 0, 4, 4, desktopDc, -1, 0, 10, 10, SRCCOPY));
    EXPECT_TRUE(StretchBlt(memoryDc, 0, 0, 4, 4, desktopDc, testPictureWidth - 10, 0, 10, 10, SRCCOPY));
    const uint8_t* pixel = static_cast<const uint8_t*>(bits);
    const Rgb top = colourBlocks.top;
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}),
              (std::vector<int>{top[2], top[1], top[0], 0}));
    SelectObject(memoryDc, original);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(desktop, desktopDc);
    EXPECT_EQ(gdiLiveRecords(), records);
    handOverDesktop(DesktopHandoff{});
}

}  // namespace
