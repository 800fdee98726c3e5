// The null host end to end, with no display in its environment at all: it
// burns a picture handed over as the desktop, or a white background when
// there is none, with the settings stored in files, and refuses every run
// that needs a screen. The fire's draws are seeded by the clock, so every
// check holds for any seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/picture_files.h"
#include "tests/support/eventually.h"
#include "tests/support/png_picture.h"
#include "tests/support/registry_text.h"
#include "tests/support/temporary_config.h"

namespace {

// 9.6 s of fire at 0.04 s a frame with a burner every 5 to 6 seconds and
// fast fronts: a second burner comes before the end, so a first one that
// happens to show little cannot fail the run.
constexpr int kFrames = 240;
// As the settings read back: in the order they are stored.
constexpr const char* kFireSettings = "BurnSpeed=70 BurnDelay=2";
constexpr int kWidth = 160;
constexpr int kHeight = 120;

std::vector<std::string> headlessRun(const std::string& out, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {PYRELUME_NULL_HOST_PATH, "--headless", "--window",
                                          std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                          "--frames", std::to_string(kFrames), "--frame-time", "0.04",
                                          "--out", out};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

bool close(const uint8_t* pixel, const Rgb& colour, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - colour[c]) > tolerance) return false;
    }
    return true;
}

// The share of a frame's pixels within the tolerance of the colour the
// oracle gives for them.
template <typename Oracle>
double shareLike(const Picture& frame, Oracle oracle, int tolerance) {
    size_t alike = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* pixel = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3u];
            alike += close(pixel, oracle(x, y), tolerance);
        }
    }
    return static_cast<double>(alike) / (static_cast<double>(frame.width) * frame.height);
}

double shareLikePicture(const Picture& frame) {
    return shareLike(frame, [&](int x, int y) { return blockAt(colourBlocks, x, y, frame.width, frame.height); },
                     24);
}

double shareWhite(const Picture& frame) {
    return shareLike(frame, [](int, int) { return Rgb{255, 255, 255}; }, 4);
}

class NullHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A display the host could reach would make this test prove nothing.
        ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
        ASSERT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
        ASSERT_TRUE(config.ready());
        frames = config.path() + "/frames";
    }

    void readFrame(int index, Picture& frame) const {
        ASSERT_TRUE(readPng(framePath(frames, index), frame)) << index;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
    }

    TemporaryConfig config;
    std::string frames;
};

TEST_F(NullHost, BurnsTheHandedPicture) {
    const std::string picture = config.path() + "/desktop.png";
    ASSERT_TRUE(writeBlocksPng(picture, PngLayout::rgb, testPictureWidth, testPictureHeight, colourBlocks));
    ASSERT_TRUE(storeRegistryText(kFireSettings));
    const ProcessResult run = runProcess(headlessRun(frames, {"--desktop-image", picture}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(filesBelow(frames).size(), static_cast<size_t>(kFrames));

    Picture first;
    Picture last;
    readFrame(0, first);
    readFrame(kFrames - 1, last);
    // Before the first burner the frame is the picture, stretched to the
    // frame through a power-of-two texture.
    EXPECT_GT(shareLikePicture(first), 0.95);
    // Fire has come: the last frame is no longer the picture in many
    // places, while the picture still shows where nothing burns.
    EXPECT_LT(shareLikePicture(last), 0.99);
    EXPECT_GT(shareLikePicture(last), 0.5);
}

// Without a usable picture there is no screen to grab: the fire burns over
// white, and a picture asked for but unusable fails the run after it.
TEST_F(NullHost, BurnsWhiteWithoutAPicture) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int status;
    };
    const Case cases[] = {
        {"no picture", {}, 0},
        {"a picture that is not there", {"--desktop-image", config.path() + "/missing.png"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = runProcess(headlessRun(frames, c.extra));
        EXPECT_EQ(run.status, c.status) << run.output;
        Picture first;
        readFrame(0, first);
        EXPECT_GT(shareWhite(first), 0.99);
    }
}

// The fire's colour, stored in the settings files before the run or given
// for the run alone, is the colour the fire burns in: where a frame is no
// longer white, blue fire is bluer than red, and the usual fire redder
// than blue. A run's own setting is never stored.
TEST_F(NullHost, StoredAndRunSettingsTakeEffect) {
    struct ColourCase {
        int stored;
        const char* run;  // a --run-setting, or null
        bool blue;
    };
    const ColourCase cases[] = {{0, nullptr, false}, {1, nullptr, true}, {0, "Colours=1", true}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.run ? std::string(" run ") + c.run : ""));
        const std::string stored = "Colours=" + std::to_string(c.stored) + " " + kFireSettings;
        ASSERT_TRUE(storeRegistryText(stored.c_str()));
        const std::string out = frames + std::to_string(&c - cases);
        std::vector<std::string> extra;
        if (c.run) extra = {"--run-setting", c.run};
        const ProcessResult run = runProcess(headlessRun(out, extra));
        ASSERT_EQ(run.status, 0) << run.output;
        Picture last;
        ASSERT_TRUE(readPng(framePath(out, kFrames - 1), last));
        long long blueOverRed = 0;
        size_t burnt = 0;
        for (size_t i = 0; i + 2 < last.rgb.size(); i += 3) {
            if (close(&last.rgb[i], {255, 255, 255}, 48)) continue;
            ++burnt;
            blueOverRed += last.rgb[i + 2] - last.rgb[i];
        }
        ASSERT_GT(burnt, last.rgb.size() / 3 / 100) << "the fire burns in the last frame";
        if (c.blue) {
            EXPECT_GT(blueOverRed, 0);
        } else {
            EXPECT_LT(blueOverRed, 0);
        }
        EXPECT_EQ(readRegistryText(), stored) << "the run leaves the stored settings as they were";
    }
}

// What needs a screen is refused with one line, before the module loads.
TEST_F(NullHost, RefusesRunsThatNeedAScreen) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{}, 2, "--headless"},
        {{"--window", "64x48"}, 2, "--headless"},
        {{"--window-id", "0x200001"}, 2, "no display"},
        {{"--paint-desktop"}, 1, "has none"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {PYRELUME_NULL_HOST_PATH};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.says);
        const ProcessResult run = runProcess(arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("module:"), std::string::npos) << "refused before the module loads";
    }
}

// No dialog can be shown: the settings dialog fails at once, the host ends
// by itself, and nothing is stored.
TEST_F(NullHost, SettingsDialogEndsWithoutAScreen) {
    ASSERT_TRUE(storeRegistryText(kFireSettings));
    RunningProcess host;
    ASSERT_TRUE(host.start({PYRELUME_NULL_HOST_PATH, "--configure"}));
    EXPECT_NE(host.wait(loadScaled(60.0)), -1);
    EXPECT_EQ(readRegistryText(), kFireSettings);
}

}  // namespace
