// The host's command line, run against the real binary: how each bad input
// ends (status, message, files written) and that good input still works.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "fixtures/host_process.h"
#include "fixtures/host_windows.h"
#include "tests/support/eventually.h"
#include "tests/support/temporary_config.h"

namespace {

namespace fs = std::filesystem;

// An argument naming a place inside the test's scratch folder.
constexpr char scratch[] = "@";

struct CliCase {
    std::vector<std::string> arguments;  // "@" at the front stands for the scratch folder
    int status;
    std::string message;                 // a fragment of the output
    std::vector<std::string> files;      // every file left in the scratch folder
};

std::vector<std::string> expand(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> result = {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH};
    for (const std::string& argument : arguments) {
        result.push_back(argument.rfind(scratch, 0) == 0 ? folder + argument.substr(1) : argument);
    }
    return result;
}

// Runs the host in an empty scratch folder that is also its settings
// folder, so anything it writes anywhere of ours shows.
ProcessResult runInScratch(const std::vector<std::string>& arguments, std::vector<std::string>& files,
                           const std::vector<std::string>& environment = {}) {
    const TemporaryConfig config;
    const ProcessResult result =
        runProcess(expand(arguments, config.path()), environment, config.path());
    files = filesBelow(config.path());
    return result;
}

const std::vector<std::string> twoFrames = {"frames/frame_0000.png", "frames/frame_0001.png"};

TEST(HostCli, UsageErrorsEndWithStatusTwoAndWriteNothing) {
    const std::vector<CliCase> cases = {
        // Sizes: wrap-around, zero, negative, not a number, trailing junk.
        {{"--window", "4294967360x4294967336"}, 2, "--window takes a size", {}},
        {{"--window", "0x480"}, 2, "--window takes a size", {}},
        {{"--window", "-640x480"}, 2, "--window takes a size", {}},
        {{"--window", "640x-480"}, 2, "--window takes a size", {}},
        {{"--window", "widexhigh"}, 2, "--window takes a size", {}},
        {{"--window", "640x480junk"}, 2, "not '640x480junk'", {}},
        {{"--window", " 640x480"}, 2, "--window takes a size", {}},
        {{"--window", "16385x480"}, 2, "--window takes a size", {}},
        // A missing value never takes the next option as its value.
        {{"--module", "--help"}, 2, "--module needs a path", {}},
        {{"--out", "--headless", "--frames", "2"}, 2, "--out needs a path", {}},
        {{"--headless", "--frames"}, 2, "--frames needs a whole number", {}},
        {{"--video", ""}, 2, "--video takes a path", {}},
        // Frame counts out of reason.
        {{"--frames", "0"}, 2, "--frames takes a whole number from 1 to 1000000", {}},
        {{"--frames", "1000001"}, 2, "--frames takes", {}},
        {{"--frames", "99999999999999999999"}, 2, "--frames takes", {}},
        {{"--frames", "+5"}, 2, "--frames takes", {}},
        // Times that are not finite and positive.
        {{"--frame-time", "nan"}, 2, "--frame-time takes a number of seconds above 0", {}},
        {{"--frame-time", "inf"}, 2, "--frame-time takes", {}},
        {{"--frame-time", "1e999"}, 2, "--frame-time takes", {}},
        {{"--frame-time", "0"}, 2, "--frame-time takes", {}},
        {{"--seconds", "-1"}, 2, "--seconds takes a number of seconds above 0, not '-1'", {}},
        {{"--seconds", "2s"}, 2, "--seconds takes", {}},
        // Settings are stored only once the whole line is good.
        {{"--setting", "BurnSpeed=5", "--bogus"}, 2, "unknown option --bogus", {}},
        {{"--setting", "BurnSpeed=4294967296"}, 2, "--setting takes NAME=VALUE", {}},
        {{"--setting", "../Burn=5"}, 2, "--setting takes NAME=VALUE", {}},
        {{"-x"}, 2, "unknown option -x", {}},
        // Only the names the module reads, spelled as it stores them; one
        // bad name keeps the good ones on the line from being written.
        {{"--setting", "burndelay=5"}, 2, "--setting takes NAME=VALUE", {}},
        {{"--setting", "BurnDelay=5", "--setting", "BurnDealy=7"}, 2, "not 'BurnDealy=7'", {}},
        {{"--setting", "LimitFPS=1", "--setting", std::string(243, 'B') + "=1"}, 2, "--setting takes", {}},
        {{"--setting", "=1"}, 2, "--setting takes", {}},
        // What came from outside is shown, not obeyed by the terminal.
        {{"--bo\x1b]0;owned\x07gus"}, 2, "unknown option --bo\\x1b]0;owned\\x07gus (see", {}},
        {{"--frames", "1\n2"}, 2, "not '1\\x0a2'", {}},
        {{"--frames", "\xc2\x9b" "2J"}, 2, "not '\\u009b2J'", {}},
        {{"--frames", "caf\xc3\xa9\\"}, 2, "not 'caf\xc3\xa9\\\\'", {}},
        // Window ids: X ids are nonzero and have their top three bits clear.
        {{"--window-id", "junk"}, 2, "--window-id takes an X window id", {}},
        {{"--window-id", "0"}, 2, "--window-id takes an X window id", {}},
        {{"--window-id", "0x20000000"}, 2, "--window-id takes", {}},
        {{"--window-id", "12ab"}, 2, "--window-id takes", {}},
        {{"--window-id", "0x"}, 2, "--window-id takes", {}},
        {{"--window-id"}, 2, "--window-id needs an X window id", {}},
        // A given window is neither ours nor off screen.
        {{"--window-id", "0x1234", "--window", "200x100"}, 2, "--window-id draws into a given window", {}},
        {{"--window-id", "0x1234", "--headless"}, 2, "--window-id draws into a given window", {}},
        {{"--preview", "--window-id", "0x1234"}, 2, "--window-id draws into a given window", {}},
        // A preview's size is optional, but a size when given.
        {{"--preview", "0x0"}, 2, "--preview takes a size", {}},
        {{"--preview", "wide"}, 2, "--preview takes a size", {}},
    };
    for (const CliCase& c : cases) {
        std::vector<std::string> files;
        const ProcessResult result = runInScratch(c.arguments, files);
        const std::string what = c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : "");
        EXPECT_EQ(result.status, c.status) << what << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << what << "\n" << result.output;
        // One line, naming the option.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        EXPECT_EQ(files, c.files) << what;
    }
}

// What a saver daemon or the user puts in the environment, and a window that
// is not there: refused with a line before the module is loaded. A run
// that went ahead anyway would end after a second with status 0.
TEST(HostCli, BadSaverEnvironmentIsRefusedBeforeTheModuleLoads) {
    struct EnvironmentCase {
        std::vector<std::string> arguments;
        std::string variable;
        int status;
        std::string message;
    };
    const std::vector<EnvironmentCase> cases = {
        {{}, "XSCREENSAVER_WINDOW=junk", 2, "XSCREENSAVER_WINDOW=junk is not a window id"},
        {{}, "PYRELUME_DESKTOP_AREA=junk", 2, "PYRELUME_DESKTOP_AREA=junk is not WxH+X+Y"},
        {{}, "PYRELUME_DESKTOP_AREA=640x480+-1+0", 2, "is not WxH+X+Y"},
        {{"--window", "64x48"}, "PYRELUME_DESKTOP_AREA=100x100+1000+1000", 2, "lies outside the"},
        {{"--window-id", "0x1fffffff"}, "", 1, "no window 0x1fffffff"},
    };
    for (const EnvironmentCase& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--seconds", "1"});
        std::vector<std::string> files;
        const ProcessResult result =
            runInScratch(arguments, files, c.variable.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.variable});
        EXPECT_EQ(result.status, c.status) << c.variable << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        EXPECT_TRUE(files.empty()) << c.variable;
    }
}

// An empty variable is an unset one, whichever it is: the run goes on as
// if it were not there.
TEST(HostCli, EmptySaverVariablesCountAsUnset) {
    const std::vector<std::vector<std::string>> runs = {
        {"--fullscreen", "--seconds", "1"},
        {"--window", "64x48", "--seconds", "1"},
    };
    for (const char* variable : {"XSCREENSAVER_WINDOW=", "PYRELUME_DESKTOP_AREA=", "PYRELUME_DESKTOP_IMAGE="}) {
        for (const std::vector<std::string>& arguments : runs) {
            std::vector<std::string> files;
            const ProcessResult result = runInScratch(arguments, files, {variable});
            EXPECT_EQ(result.status, 0) << variable << " " << arguments[0] << "\n" << result.output;
            EXPECT_EQ(result.output.find("pyrelume-host:"), std::string::npos) << result.output;
        }
    }
}

// Settings are stored all or none: when one cannot be written, those
// written before it on the line are taken back.
TEST(HostCli, SettingsAreStoredAllOrNone) {
    const TemporaryConfig config;
    const std::string key = config.path() + "/registry/HKEY_CURRENT_USER/Software/Quillmoth/Pyrelume";
    // A folder where the value's file must go: its write fails.
    fs::create_directories(key + "/BurnDelay.value");
    std::ofstream(key + "/Colours.value", std::ios::binary) << std::string("\x04\0\0\0\x02\0\0\0", 8);
    const ProcessResult result = runProcess(
        expand({"--headless", "--frames", "1", "--out", "@/frames", "--setting", "FireRes=2", "--setting",
                "Colours=3", "--setting", "BurnDelay=5"},
               config.path()),
        {}, config.path());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("cannot store the settings"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(key + "/FireRes.value")) << "a new value is taken away again";
    std::ifstream colours(key + "/Colours.value", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(colours)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, std::string("\x04\0\0\0\x02\0\0\0", 8)) << "an old value comes back";
}

TEST(HostCli, OutputFolderThatCannotBeWrittenIsReportedBeforeTheRun) {
    const std::vector<CliCase> cases = {
        // A file stands where a folder must go.
        {{"--headless", "--out", "@/blocker/frames"}, 1, "cannot create the output folder", {"blocker"}},
        {{"--headless", "--out", "/proc/pyrelume-frames"}, 1, "cannot create the output folder", {"blocker"}},
        {{"--headless", "--out", "/proc/self"}, 1, "cannot write into the output folder", {"blocker"}},
    };
    for (const CliCase& c : cases) {
        const TemporaryConfig config;
        std::ofstream(config.path() + "/blocker") << "not a folder";
        const ProcessResult result =
            runProcess(expand(c.arguments, config.path()), {}, config.path());
        EXPECT_EQ(result.status, c.status) << c.arguments[2] << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // Nothing rendered: the module was never even loaded.
        EXPECT_EQ(result.output.find("module:"), std::string::npos) << result.output;
        EXPECT_EQ(filesBelow(config.path()), c.files);
    }
}

TEST(HostCli, FramesGoIntoFoldersWhoseNamesHoldPercentSigns) {
    for (const std::string folder : {"@/100%", "@/x%s%s%s%n%d"}) {
        std::vector<std::string> files;
        const ProcessResult result = runInScratch(
            {"--headless", "--window", "64x48", "--frames", "2", "--out", folder + "/frames"}, files);
        ASSERT_EQ(result.status, 0) << result.output;
        std::vector<std::string> expected;
        for (const std::string& frame : twoFrames) expected.push_back(folder.substr(2) + "/" + frame);
        EXPECT_EQ(files, expected);
    }
}

TEST(HostCli, VideoFailuresEndNonZeroAfterTheFrames) {
    const std::string odd = "@/50% odd -name:1";  // a format, an option and a protocol, were it parsed
    {
        std::vector<std::string> files;
        const ProcessResult result = runInScratch({"--headless", "--window", "63x47", "--frames", "2",
                                                   "--out", odd + "/frames", "--video", odd + "/run.mp4"},
                                                  files);
        ASSERT_EQ(result.status, 0) << result.output;
        const std::vector<std::string> expected = {"50% odd -name:1/frames/frame_0000.png",
                                                   "50% odd -name:1/frames/frame_0001.png",
                                                   "50% odd -name:1/run.mp4"};
        EXPECT_EQ(files, expected);
    }
    {
        // ffmpeg fails: the folder for the video does not exist.
        std::vector<std::string> files;
        const ProcessResult result =
            runInScratch({"--headless", "--window", "64x48", "--frames", "2", "--out", "@/frames",
                          "--video", "@/missing/run.mp4"},
                         files);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find("no video written to"), std::string::npos) << result.output;
        EXPECT_EQ(files, twoFrames);
    }
    {
        // No ffmpeg on the path at all.
        std::vector<std::string> files;
        const ProcessResult result = runInScratch(
            {"--headless", "--window", "64x48", "--frames", "2", "--out", "@/frames", "--video",
             "@/run.mp4"},
            files, {"PATH=/nonexistent"});
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find("ffmpeg is not installed"), std::string::npos);
        EXPECT_EQ(files, twoFrames);
    }
}

// A display of the test's own, so that it can be taken away mid-run.
class PrivateXServer {
public:
    PrivateXServer() {
        for (int number = 200; number < 260 && pid <= 0; ++number) {
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            display = ":" + std::to_string(number);
            pid = fork();
            if (pid == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "320x240x24", "-nolisten",
                       "tcp", "-noreset", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int tries = 0; tries < 100; ++tries) {
                if (runProcess({"/usr/bin/xdpyinfo"}, {"DISPLAY=" + display}).status == 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            stop();
        }
    }
    ~PrivateXServer() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool running() const { return pid > 0; }
    std::string display;

private:
    pid_t pid = -1;
};

TEST(HostCli, LostDisplayEndsTheHostWithAMessage) {
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    const TemporaryConfig config;
    ProcessResult result;
    std::thread host([&] {
        result = runProcess(expand({"--window", "160x120", "--seconds", "60"}, config.path()),
                            {"DISPLAY=" + server.display}, config.path());
    });
    // The display goes once the host's window shows and a few frames are
    // drawn, however long a loaded machine takes to get there.
    Display* watcher = XOpenDisplay(server.display.c_str());
    const bool shown = watcher && eventually([&] { return !hostWindowsShown(watcher).empty(); });
    if (watcher) XCloseDisplay(watcher);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    server.stop();
    host.join();
    ASSERT_TRUE(shown) << "the host's window never showed: " << result.output;
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("lost the connection to the X display"), std::string::npos)
        << result.output;
}

}  // namespace
