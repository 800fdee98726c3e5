// The host started by careless or hostile parents, and stopped at bad
// moments: SIGCHLD ignored, standard descriptors closed, a reader of its
// output gone, a disk that fills, too few descriptors, and a stop while it
// stores a long line of settings. Each must end as the user asked, with a
// message that names the real cause, and leave no half-written file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/host_process.h"
#include "tests/support/careless_parent.h"
#include "tests/support/eventually.h"
#include "tests/support/temporary_config.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> hostArguments(const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {PYRELUME_HOST_PATH, "--module", PYRELUME_MODULE_PATH};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

struct ParentCase {
    const char* name;
    ParentHabits habits;
    std::vector<std::string> arguments;  // after the module; "@" stands for the scratch folder
    int status;
    std::string message;             // a fragment of what it printed; empty: none asked
    std::string wrongMessage;        // a fragment it must not print
    std::vector<std::string> files;  // every file left in the scratch folder
};

// An ffmpeg that fails after making its output file, as one does on a
// full disk.
constexpr char failingEncoder[] = "#!/bin/sh\nfor last; do :; done\n: > \"$last\"\nexit 1\n";

TEST(CarelessParents, EachRunEndsAsAskedAndLeavesOnlyWholeFiles) {
    const std::vector<std::string> twoFrames = {"frames/frame_0000.png", "frames/frame_0001.png"};
    const std::vector<std::string> headless = {"--headless", "--window", "64x48", "--frames", "2", "--out",
                                               "@/frames"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = headless;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const std::vector<ParentCase> cases = {
        // The kernel reaps ffmpeg before the host can hear how it ended.
        {"SIGCHLD ignored", {true, {}, false, -1, -1}, with({"--video", "@/run.mp4"}), 0, "video:",
         "ffmpeg failed", {"frames/frame_0000.png", "frames/frame_0001.png", "run.mp4"}},
        // `pyrelume-host ... | true`: the frames are written all the same.
        {"reader of stdout gone", {false, {}, true, -1, -1}, headless, 0, "", "", twoFrames},
        // A disk that fills within the first frame (of some kilobytes),
        // with room for what the host says.
        {"disk full", {false, {}, false, 2048, -1},
         {"--headless", "--window", "640x480", "--frames", "2", "--out", "@/frames"}, 1,
         "the 0 frames before it are whole", "", {}},
        // The encoder fails after making its file: none is left.
        {"video fails", {}, with({"--video", "@/run.mp4"}), 1, "no video written to", "", twoFrames},
        // Too few descriptors for the display: say so, not that there is none.
        {"five descriptors", {false, {}, false, -1, 5}, headless, 1, "Too many open files", "no display", {}},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        const std::string bin = config.path() + "-bin";
        fs::create_directories(bin);
        std::ofstream(bin + "/ffmpeg") << failingEncoder;
        fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(argument[0] == '@' ? config.path() + argument.substr(1) : argument);
        }
        std::vector<std::string> environment;
        if (std::string(c.name) == "video fails") environment.push_back("PATH=" + bin + ":" + std::getenv("PATH"));
        CarelessParent parent;
        ASSERT_TRUE(parent.start(c.habits, hostArguments(arguments), environment));
        EXPECT_EQ(parent.wait(loadScaled(120.0)), c.status) << parent.output();
        const std::string output = parent.output();
        if (!c.message.empty()) {
            EXPECT_NE(output.find(c.message), std::string::npos) << output;
        }
        if (!c.wrongMessage.empty()) {
            EXPECT_EQ(output.find(c.wrongMessage), std::string::npos) << output;
        }
        std::vector<std::string> files = filesBelow(config.path());
        EXPECT_EQ(files, c.files);
        fs::remove_all(bin);
    }
}

// Descriptors 0, 1 and 2 closed by the parent: the host's own files and
// connections must not take them, or what it prints lands in them.
TEST(CarelessParents, ClosedStandardDescriptorsAreOpenedOnDevNull) {
    const TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    CarelessParent parent;
    ASSERT_TRUE(parent.start({false, {0, 1, 2}, false, -1, -1},
                             hostArguments({"--headless", "--window", "64x48", "--frames", "10000", "--out",
                                            config.path() + "/frames"})));
    const std::string fds = "/proc/" + std::to_string(parent.id()) + "/fd/";
    // Once frames are written the display and the first files are open.
    ASSERT_TRUE(eventually([&] { return fs::exists(config.path() + "/frames/frame_0001.png"); }));
    for (int fd = 0; fd <= 2; ++fd) {
        std::error_code failure;
        EXPECT_EQ(fs::read_symlink(fds + std::to_string(fd), failure), "/dev/null") << "descriptor " << fd;
    }
    parent.signal(SIGTERM);
    EXPECT_EQ(parent.wait(loadScaled(30.0)), 0);
}

// A parent may block the stop signals across exec, so that a stop at the
// very start waits until the host can take it: it must then take it.
TEST(CarelessParents, StopsBlockedAcrossExecAreTakenAtTheStart) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(stop));
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        ParentHabits habits;
        habits.blockStops = true;
        CarelessParent parent;
        ASSERT_TRUE(parent.start(habits, hostArguments({"--headless", "--window", "64x48", "--frames", "10000",
                                                        "--out", config.path() + "/frames"})));
        parent.signal(stop);
        // Not a measure of speed: before, the stop waited for the run's end.
        EXPECT_EQ(parent.wait(loadScaled(20.0)), 0) << parent.output();
        EXPECT_LT(filesBelow(config.path()).size(), 100u);
    }
}

// The stored settings as the files hold them, by value name.
std::map<std::string, std::string> storedValues(const std::string& key) {
    std::map<std::string, std::string> values;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(key, failure)) {
        std::ifstream file(entry.path(), std::ios::binary);
        values[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return values;
}

// Six hundred settings on one line, each run stopped as soon as their
// storing has begun, by a stop signal or by one whose default ends the
// process: every one of them is stored or none is, and no temporary file is
// left.
TEST(CarelessParents, SettingsAreStoredWholeWhateverSignalComes) {
    const std::vector<std::string> names = {"FireRes", "BurnStyle", "Colours", "BurnSpeed", "BurnDelay", "LimitFPS"};
    for (const int stop : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM, SIGTERM, SIGHUP, SIGUSR1}) {
        SCOPED_TRACE(strsignal(stop));
        const TemporaryConfig config;
        ASSERT_TRUE(config.ready());
        const std::string key = config.path() + "/registry/HKEY_CURRENT_USER/Software/Quillmoth/Pyrelume";
        std::vector<std::string> arguments = {"--headless", "--window", "16x16", "--frames", "1", "--out",
                                              config.path() + "/frames"};
        for (int i = 0; i < 100; ++i) {
            for (const std::string& name : names) {
                arguments.push_back("--setting");
                arguments.push_back(name + "=1");
            }
        }
        CarelessParent parent;
        ASSERT_TRUE(parent.start({}, hostArguments(arguments)));
        // The key is made just before its first value is written.
        const std::string process = "/proc/" + std::to_string(parent.id());
        ASSERT_TRUE(eventually([&] { return fs::exists(key) || !fs::exists(process + "/exe"); }));
        parent.signal(stop);
        const int status = parent.wait(loadScaled(60.0));
        EXPECT_TRUE(status == 0 || status == 128 + stop) << status << "\n" << parent.output();
        const size_t stored = storedValues(key).size();
        EXPECT_TRUE(stored == 0 || stored == names.size()) << stored << " files in the key";
    }
}

}  // namespace
