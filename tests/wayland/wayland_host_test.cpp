// The Wayland host on a real headless sway with two outputs, 800x600 at
// scale 1 and 640x480 at scale 2, each showing a known picture (swaybg):
// `pyrelume-host --wayland` covers each output with its own picture, lined
// up in physical pixels, and burns it, a turned output as the user sees it;
// a key, the pointer moved past the slack and SIGTERM each end it with
// status 0, a move within the slack does not; swayidle starts it and it
// ends as the daemon resumes. A mouse and a keyboard are on the seat before
// the saver starts, as on a real machine (the compositor has none of its
// own here). Screenshots are grim's, of one output each, in its physical
// pixels. The compositor and every client of it run as the saver tests'
// unprivileged user (sway_fixture.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "fixtures/picture_files.h"
#include "host/saver_input.h"
#include "tests/support/eventually.h"
#include "tests/support/known_desktop.h"
#include "tests/support/png_picture.h"

namespace {

struct OutputCase {
    const char* name;
    int width;  // physical pixels
    int height;
    Rgb (*colourAt)(int x, int y);
    const char* picture;  // what swaybg shows on it
};

Rgb bandsAt(int x, int y) {
    const knowndesktop::Rgb c = knowndesktop::colourAt(x, y, 800, 600);
    return {c[0], c[1], c[2]};
}

// The scaled output gets the blocks: stretched from a picture of its
// logical size, or shifted, they do not look like themselves.
Rgb blocksAt(int x, int y) {
    const knowndesktop::Rgb c = knowndesktop::blockColourAt(x, y);
    return {c[0], c[1], c[2]};
}

const OutputCase outputs[] = {{"HEADLESS-1", 800, 600, bandsAt, "bands.png"},
                              {"HEADLESS-2", 640, 480, blocksAt, "blocks.png"}};

// How an output's screenshot compares with its known picture, over the
// pixels away from the blocks' and bands' edges.
struct Likeness {
    bool taken = false;
    size_t same = 0;  // within a small tolerance
    size_t looked = 0;
};

class WaylandHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(PYRELUME_SWAY_STATE "/sway.env");
        std::string line;
        while (std::getline(file, line)) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) env[line.substr(0, equals)] = line.substr(equals + 1);
        }
        if (env.empty()) GTEST_SKIP() << "no headless sway (see sway_fixture.sh)";
        home = PYRELUME_SWAY_STATE "/home";
        ASSERT_EQ(runProcess({"/usr/bin/install", "-d", "-o", env["USER"], home}).status, 0);
        for (const OutputCase& output : outputs) {
            const std::string path = std::string(PYRELUME_SWAY_STATE "/") + output.picture;
            ASSERT_TRUE(writeRgbPng(path, output.width, output.height, output.colourAt));
            ASSERT_EQ(runProcess(as({"swaymsg", "output", output.name, "enable", "bg", path, "stretch"})).status, 0);
        }
        ASSERT_TRUE(mouse.start(as({PYRELUME_VIRTUAL_POINTER_PATH})));
        ASSERT_TRUE(keyboard.start(as({"wtype", "-s", "3600000"})));
        ASSERT_TRUE(eventually([&] {
            return runProcess(as({"swaymsg", "-r", "-t", "get_seats"})).output.find("\"capabilities\": 3") !=
                   std::string::npos;
        })) << "no mouse and keyboard on the seat";
        // All but the compositor's cursor, which the saver hides.
        for (const OutputCase& output : outputs) {
            known.push_back(knownPicture(output));
            ASSERT_TRUE(eventually([&] {
                const Likeness likeness = compare(output.name, known.back());
                return likeness.taken && likeness.same * 1000 >= likeness.looked * 995;
            })) << output.name << " does not show its known picture";
        }
    }

    // A command line run as the compositor's user, as its client.
    std::vector<std::string> as(std::vector<std::string> command) const {
        std::vector<std::string> line = {"/usr/bin/setpriv", "--reuid=" + env.at("USER"), "--regid=" + env.at("USER"),
                                         "--clear-groups", "/usr/bin/env", "-u", "DISPLAY",
                                         "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                         "XDG_RUNTIME_DIR=" + env.at("XDG_RUNTIME_DIR"),
                                         "WAYLAND_DISPLAY=" + env.at("WAYLAND_DISPLAY"),
                                         "SWAYSOCK=" + env.at("SWAYSOCK")};
        line.insert(line.end(), command.begin(), command.end());
        return line;
    }

    // The output's screenshot now; false when grim could not take it.
    bool screenshot(const char* output, Picture& picture) const {
        const std::string shot = home + "/" + output + ".png";
        return runProcess(as({"grim", "-o", output, shot})).status == 0 && readPng(shot, picture);
    }

    Likeness compare(const char* output, const Picture& reference) const {
        Likeness likeness;
        Picture picture;
        if (!screenshot(output, picture) || picture.width != reference.width || picture.height != reference.height) {
            return likeness;
        }
        likeness.taken = true;
        for (int y = 0; y < reference.height; ++y) {
            for (int x = 0; x < reference.width; ++x) {
                if (nearEdge(x, y, reference)) continue;
                const size_t at = (static_cast<size_t>(y) * reference.width + x) * 3;
                bool same = true;
                for (int c = 0; c < 3; ++c) same = same && std::abs(picture.rgb[at + c] - reference.rgb[at + c]) <= 6;
                likeness.same += same;
                ++likeness.looked;
            }
        }
        return likeness;
    }

    // Within a few pixels of a change of colour, where scaling blends.
    static bool nearEdge(int x, int y, const Picture& picture) {
        const int margin = 3;
        const auto at = [&](int px, int py) {
            const size_t i = (static_cast<size_t>(std::clamp(py, 0, picture.height - 1)) * picture.width +
                              std::clamp(px, 0, picture.width - 1)) * 3;
            return Rgb{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
        };
        for (int dy = -margin; dy <= margin; dy += margin) {
            for (int dx = -margin; dx <= margin; dx += margin) {
                if (at(x + dx, y + dy) != at(x, y)) return true;
            }
        }
        return false;
    }

    static Picture knownPicture(const OutputCase& output) {
        Picture picture;
        picture.width = output.width;
        picture.height = output.height;
        for (int y = 0; y < output.height; ++y) {
            for (int x = 0; x < output.width; ++x) {
                for (int c : output.colourAt(x, y)) picture.rgb.push_back(static_cast<uint8_t>(c));
            }
        }
        return picture;
    }

    // The saver as the user starts it; true once it burns on every output:
    // most of each output is still its own picture, lined up, and a part of
    // it is on fire.
    bool startBurning() {
        if (!saver.start(as({PYRELUME_HOST_PATH, "--wayland", "--run-setting", "BurnDelay=2", "--run-setting",
                             "BurnSpeed=70"}))) {
            return false;
        }
        return burnsEverywhere();
    }

    bool burnsEverywhere() {
        for (size_t i = 0; i < known.size(); ++i) {
            if (!burns(outputs[i].name, known[i])) return false;
        }
        return true;
    }

    bool burns(const char* output, const Picture& reference) const {
        const bool burning = eventually([&] {
            const Likeness likeness = compare(output, reference);
            return likeness.taken && likeness.same * 100 < likeness.looked * 97;
        });
        const Likeness likeness = compare(output, reference);
        EXPECT_TRUE(burning) << output << " never burned";
        EXPECT_GT(likeness.same, likeness.looked / 2) << output << " does not show its own picture";
        return burning;
    }

    void movePointer(int dx, int dy) {
        ASSERT_EQ(runProcess(as({PYRELUME_VIRTUAL_POINTER_PATH, std::to_string(dx), std::to_string(dy)})).status, 0);
    }

    void TearDown() override {
        if (!env.empty()) runProcess(as({"swaymsg", "output", "HEADLESS-2", "transform", "normal"}));
    }

    std::map<std::string, std::string> env;
    std::string home;
    std::vector<Picture> known;  // each output's, as the outputs are listed
    RunningProcess mouse;
    RunningProcess keyboard;
    RunningProcess saver;
};

TEST_F(WaylandHost, BurnsEachOutputsOwnPictureUntilStopped) {
    ASSERT_TRUE(startBurning());
    saver.signal(SIGTERM);
    EXPECT_EQ(saver.wait(loadScaled(30)), 0);
}

TEST_F(WaylandHost, AKeyEndsIt) {
    ASSERT_TRUE(startBurning());
    ASSERT_EQ(runProcess(as({"wtype", "x"})).status, 0);
    EXPECT_EQ(saver.wait(loadScaled(30)), 0);
}

// A move within the slack leaves it burning: frames go on being drawn after
// the compositor passed the move on. One past it ends the run.
TEST_F(WaylandHost, ThePointerEndsItOnlyPastTheSlack) {
    ASSERT_TRUE(startBurning());
    movePointer(saverPointerSlack - 1, 0);
    Picture before;
    const std::string shot = home + "/moved.png";
    ASSERT_EQ(runProcess(as({"grim", "-o", "HEADLESS-1", shot})).status, 0);
    ASSERT_TRUE(readPng(shot, before));
    EXPECT_TRUE(eventually([&] {
        Picture now;
        return runProcess(as({"grim", "-o", "HEADLESS-1", shot})).status == 0 && readPng(shot, now) &&
               now.rgb != before.rgb;
    })) << "no frame after the small move";
    EXPECT_EQ(saver.wait(0), -1) << "a move within the slack ended the run";
    movePointer(saverPointerSlack + 2, 0);
    EXPECT_EQ(saver.wait(loadScaled(30)), 0);
}

// As the user's idle daemon runs it: started after a second without input;
// the first input after ends it with status 0 and makes the daemon resume,
// whose command would end it too. It is started once only: the daemon would
// start it again after another idle second.
TEST_F(WaylandHost, SwayidleStartsItAndItEndsAtResume) {
    const std::string status = home + "/swayidle-status";
    const std::string pid = home + "/swayidle-pid";
    const std::string resumed = home + "/swayidle-resumed";
    for (const std::string& file : {status, pid, resumed}) std::remove(file.c_str());
    const std::string start = "test -e " + pid + " || { echo $$ > " + pid + "; exec " PYRELUME_RECORDER_PATH " " +
                              status + " " PYRELUME_HOST_PATH " --wayland --run-setting BurnDelay=2 --run-setting "
                              "BurnSpeed=70; }";
    RunningProcess daemon;
    ASSERT_TRUE(daemon.start(as({"swayidle", "-w", "timeout", "1", start, "resume",
                                  "touch " + resumed + "; kill -TERM $(cat " + pid + ")"})));
    ASSERT_TRUE(burnsEverywhere());
    // A key: sway 1.7 counts no virtual pointer's move as activity.
    ASSERT_EQ(runProcess(as({"wtype", "x"})).status, 0);
    EXPECT_TRUE(eventually([&] { return access(resumed.c_str(), F_OK) == 0; })) << "swayidle did not resume";
    std::string ending;
    EXPECT_TRUE(eventually([&] {
        std::ifstream file(status);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("exit ", 0) == 0) ending = line;
        }
        return !ending.empty();
    })) << "resume did not end it";
    EXPECT_EQ(ending, "exit 0");
}

// A turned output burns its picture as the user sees it: grim's screenshot
// before the saver, which turns the output's buffer by itself, is the
// oracle. The scaled output is turned, so that its blocks show it.
TEST_F(WaylandHost, ATurnedOutputBurnsAsSeen) {
    for (const char* transform : {"90", "flipped-270"}) {
        ASSERT_EQ(runProcess(as({"swaymsg", "output", "HEADLESS-2", "transform", transform})).status, 0);
        Picture seen;
        ASSERT_TRUE(eventually([&] {
            Picture again;
            return screenshot("HEADLESS-2", seen) && seen.width == 480 && seen.height == 640 &&
                   screenshot("HEADLESS-2", again) && again.rgb == seen.rgb;
        })) << transform;
        RunningProcess turned;
        ASSERT_TRUE(turned.start(as({PYRELUME_HOST_PATH, "--output", "HEADLESS-2", "--run-setting", "BurnDelay=2",
                                     "--run-setting", "BurnSpeed=70"})));
        EXPECT_TRUE(burns("HEADLESS-2", seen)) << transform;
        turned.signal(SIGTERM);
        EXPECT_EQ(turned.wait(loadScaled(30)), 0) << transform;
    }
}

// What the Wayland host refuses, with one line and a status, before
// anything covers an output; with WAYLAND_DISPLAY and no DISPLAY the X11
// host hands every run to it, --wayland or not.
struct RefusalCase {
    std::vector<std::string> arguments;
    const char* waylandDisplay;  // null: the fixture's
    int status;
    const char* message;
};

TEST_F(WaylandHost, RefusesWhatItCannotDo) {
    const RefusalCase cases[] = {
        {{"--wayland", "--monitor", "100x100+0+0"}, nullptr, 2, "on Wayland name an --output"},
        {{"--monitor", "100x100+0+0"}, nullptr, 2, "on Wayland name an --output"},
        {{"--wayland", "--window-id", "5"}, nullptr, 2, "no X window to draw into on Wayland"},
        {{"--wayland", "--window", "320x240"}, nullptr, 2, "a window of its own is an X run"},
        {{"--output", "NOSUCH-1"}, nullptr, 1, "no output named NOSUCH-1"},
        {{"--wayland"}, "wayland-none", 1, "no Wayland compositor answers"},
    };
    for (const RefusalCase& c : cases) {
        std::vector<std::string> command = {PYRELUME_HOST_PATH};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> line = as(command);
        // After the fixture's: env takes the last one.
        if (c.waylandDisplay) {
            line.insert(line.end() - static_cast<long>(command.size()),
                        std::string("WAYLAND_DISPLAY=") + c.waylandDisplay);
        }
        const ProcessResult result = runProcess(line);
        EXPECT_EQ(result.status, c.status) << c.arguments[0] << ": " << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments[0] << ": " << result.output;
    }
}

}  // namespace
