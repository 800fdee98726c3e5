// --add-to-xscreensaver as a new xscreensaver user runs it, with the real
// daemon on the Xorg of several monitors: with no settings file, and with
// the one the settings panel writes, the daemon then starts Pyrelume when
// it is selected by the number the command said, one on every monitor;
// every other line of the file stays; a second run changes nothing; a file
// the user cannot read is left as it is.
#include <gtest/gtest.h>

#include "tests/support/saver_user.h"
#include "tests/support/xscreensaver_files.h"

#include <regex>

namespace {


// The host where the daemon looks for hacks by name: in a folder on its
// path, as pyrelume, its module beside it.
bool installHack(const SaverUser& user, std::string& hack) {
    const std::string folder = user.home + "/bin";
    hack = folder + "/pyrelume";
    std::error_code failure;
    fs::create_directory(folder, failure);
    if (!failure) fs::copy_file(user.host, hack, failure);
    const std::string module = fs::path(PYRELUME_MODULE_PATH).filename().string();
    if (!failure) fs::copy_file(user.home + "/" + module, folder + "/" + module, failure);
    return !failure && runProcess({"/usr/bin/chown", "-R", std::string(kUser) + ":", folder}).status == 0;
}

std::string withoutLine(std::string text, const std::string& line) {
    const size_t at = text.find(line);
    return at == std::string::npos ? text : text.erase(at, line.size());
}

struct FileCase {
    const char* name;
    bool panelWritten;  // false: no file
};

class AddToXScreenSaver : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        std::string why;
        if (!user.make(why)) GTEST_SKIP() << why;
        ASSERT_TRUE(installHack(user, hack));
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        monitors = listMonitors(display).size();
        XCloseDisplay(display);
        path = "PATH=" + user.home + "/bin:/usr/bin:/bin";
    }
    void TearDown() override {
        if (!daemonStarted) return;
        runProcess(user.as({"xscreensaver-command", "-exit"}));
        daemon.wait(10.0);
        endProcessesOf("/usr/bin/xscreensaver");
        endProcessesOf(hack);
    }

    ProcessResult add() const { return runProcess(user.as({path, hack, "--add-to-xscreensaver"})); }

    SaverUser user;
    std::string hack;
    std::string path;
    size_t monitors = 0;
    RunningProcess daemon;
    bool daemonStarted = false;
};

TEST_P(AddToXScreenSaver, DaemonStartsPyrelumeBySelectingTheNumberGiven) {
    const std::string settings = user.home + "/.xscreensaver";
    if (GetParam().panelWritten) {
        ASSERT_TRUE(user.write(".xscreensaver", panelWrittenSettings()));
    }
    const ProcessResult added = add();
    ASSERT_EQ(added.status, 0) << added.output;
    std::smatch number;
    ASSERT_TRUE(std::regex_search(added.output, number, std::regex("xscreensaver-command -select ([0-9]+)\n")))
        << added.output;
    const std::string file = readFile(settings);
    if (GetParam().panelWritten) {
        EXPECT_EQ(number[1], "7");
        EXPECT_EQ(withoutLine(file, "\t\t\t\tpyrelume --root\t\t\t\t    \\n\\\n"), panelWrittenSettings());
        EXPECT_EQ(readFile(settings + ".bak"), panelWrittenSettings());
    } else {
        EXPECT_GT(std::stoul(number[1]), 1u) << "the daemon's own programs come first";
        EXPECT_FALSE(fs::exists(settings + ".bak"));
    }

    ASSERT_TRUE(daemon.start(user.as({path, "xscreensaver", "-no-splash", "-verbose"})));
    daemonStarted = true;
    ASSERT_TRUE(eventually([&] { return runProcess(user.as({"xscreensaver-command", "-time"})).status == 0; }))
        << "the daemon never answered";
    ASSERT_EQ(runProcess(user.as({"xscreensaver-command", "-select", number[1]})).status, 0);
    // One on each monitor, running on: the daemon never has to restart it.
    ASSERT_TRUE(eventually([&] { return startedOf(hack).size() == monitors; }))
        << startedOf(hack).size() << " of " << monitors;
    const std::set<pid_t> first = startedOf(hack);
    EXPECT_FALSE(eventually([&] { return startedOf(hack) != first; }, 3.0)) << "the hosts were restarted";

    const ProcessResult again = add();
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("already number " + number[1].str()), std::string::npos) << again.output;
    EXPECT_EQ(readFile(settings), file);

    ASSERT_EQ(runProcess(user.as({"xscreensaver-command", "-deactivate"})).status, 0);
    EXPECT_TRUE(eventually([&] { return processesOf(hack).empty(); }, 30.0));
}

INSTANTIATE_TEST_SUITE_P(File, AddToXScreenSaver,
                         ::testing::Values(FileCase{"None", false}, FileCase{"PanelWritten", true}),
                         [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

// A settings file that is not the user's to read: one line, status 1, and
// the file as it was.
TEST_F(AddToXScreenSaver, FileTheUserCannotReadIsLeftAsItIs) {
    const std::string settings = user.home + "/.xscreensaver";
    std::ofstream(settings) << panelWrittenSettings();
    ASSERT_EQ(chown(settings.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(settings.c_str(), 0600), 0);
    const ProcessResult added = add();
    EXPECT_EQ(added.status, 1) << added.output;
    EXPECT_NE(added.output.find("Permission denied; nothing changed\n"), std::string::npos) << added.output;
    EXPECT_EQ(readFile(settings), panelWrittenSettings());
    EXPECT_FALSE(fs::exists(settings + ".bak"));
}

}  // namespace
