// --add-to-xscreensaver on settings files of every kind a user has: none,
// one the settings panel wrote, one with Pyrelume listed already, one that
// ends its list by hand, one without a list; and on files it must leave
// alone: malformed, unreadable, or in the place of something else. Every
// added file is read back, and a second run finds Pyrelume where the first
// said it put it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/posix/saver_programs.h"
#include "host/posix/xscreensaver_entry.h"
#include "tests/support/xscreensaver_files.h"

namespace {

namespace fs = std::filesystem;
using Outcome = ProgramsEdit::Outcome;

// The last two characters are a backslash and the letter n as they stand in the settings file,
// where they separate programs; they are not a newline. The backslash that joins a line to the
// next is left out here, since only a test where more of the list follows our line expects it, and
// adds it itself.
const std::string ourLine = "\t\t\t\tpyrelume --root\t\t\t\t    \\n";

// The line ends are dropped, so a text with and without its final newline gives the same lines; a
// test that cares about that newline has to look at the text itself. A blank line comes back as an
// empty string.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The new text is the old one with lines inserted: every old line is there,
// in order, unchanged but for `changed` (its index, or -1), which only grew
// by `grown`.
void expectOnlyAdded(const std::string& before, const std::string& after, int changed = -1,
                     const std::string& grown = "") {
    // Old lines are looked for in order and each new line is used once, so an old line that occurs
    // twice must also occur twice in the new text. New lines passed over count as inserted,
    // however many there are; a caller that wants exactly one compares the line counts.
    const std::vector<std::string> old = linesOf(before);
    const std::vector<std::string> now = linesOf(after);
    size_t at = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        // With `changed` at -1 no index matches, so every old line must be there to the letter.
        const std::string expected = static_cast<int>(i) == changed ? old[i] + grown : old[i];
        while (at < now.size() && now[at] != expected) ++at;
        ASSERT_LT(at, now.size()) << "line " << i + 1 << " is gone or changed: " << old[i];
        ++at;
    }
}

// A second run on the added text finds Pyrelume at the number given.
void expectFoundAgain(const ProgramsEdit& added) {
    // The number and the count given when adding already include Pyrelume, so reading the added
    // text must give the same two, not one more.
    const ProgramsEdit again = addPyrelumeToPrograms(&added.text, daemonDefaults());
    EXPECT_EQ(again.outcome, Outcome::alreadyListed) << again.problem << "\n" << added.text;
    EXPECT_EQ(again.number, added.number);
    EXPECT_EQ(again.count, added.count);
}

// The defaults list four programs, so Pyrelume is number 5 of 5, and with two of the four marked
// off three are enabled.
TEST(AddToPrograms, NoFileGetsTheDaemonsListThenPyrelume) {
    const ProgramsEdit edit = addPyrelumeToPrograms(nullptr, daemonDefaults());
    ASSERT_EQ(edit.outcome, Outcome::added) << edit.problem;
    EXPECT_TRUE(edit.fromDefaults);
    EXPECT_EQ(edit.number, 5u);
    EXPECT_EQ(edit.count, 5u);
    EXPECT_EQ(edit.enabledCount, 3u);  // two of the defaults are marked off
    const std::vector<std::string> lines = linesOf(edit.text);
    ASSERT_GE(lines.size(), 6u);
    // The defaults' lines as they are, the name as the user's file names it.
    const std::vector<std::string> defaults = linesOf(daemonDefaults());
    // The defaults write the setting with a leading character that the user's file does not have,
    // so substr(1) takes it off before the line is looked for.
    const auto first = std::find(lines.begin(), lines.end(), defaults[3].substr(1));
    ASSERT_NE(first, lines.end()) << edit.text;
    EXPECT_EQ(std::vector<std::string>(first + 1, first + 4),
              std::vector<std::string>(defaults.begin() + 4, defaults.begin() + 7));
    // The last default line ended the list. It gains the joining backslash so that our line
    // belongs to the setting, and our line, now last, has none.
    EXPECT_EQ(*(first + 4), defaults[7] + "\\");
    EXPECT_EQ(*(first + 5), ourLine);
    expectFoundAgain(edit);
}

// Six programs are listed before, so ours is number 7; five enabled of seven means that entries
// marked off keep their place in the numbering but are left out of enabledCount.
TEST(AddToPrograms, PanelWrittenFileGetsOneLineBeforeTheBlankThatEndsTheList) {
    const std::string before = panelWrittenSettings();
    const ProgramsEdit edit = addPyrelumeToPrograms(&before, daemonDefaults());
    ASSERT_EQ(edit.outcome, Outcome::added) << edit.problem;
    EXPECT_FALSE(edit.fromDefaults);
    EXPECT_EQ(edit.number, 7u);
    EXPECT_EQ(edit.enabledCount, 5u);
    expectOnlyAdded(before, edit.text);
    const std::vector<std::string> lines = linesOf(edit.text);
    EXPECT_EQ(lines.size(), linesOf(before).size() + 1);
    // Here our line carries the joining backslash, because the blank line that ends the list still
    // comes after it.
    const auto ours = std::find(lines.begin(), lines.end(), ourLine + "\\");
    ASSERT_NE(ours, lines.end()) << edit.text;
    EXPECT_NE((ours - 1)->find("binaryhorizon --root"), std::string::npos);
    EXPECT_EQ(*(ours + 1), "");
    expectFoundAgain(edit);
}

// Lists ended by hand: the last line ends the setting, so it gains what
// joins the next.
TEST(AddToPrograms, HandEndedListsGainTheJoinOnTheirLastLine) {
    // `changed` is the index from 0 of the line that ended the list, `grown` what it must gain. A
    // line that has its separator gains only the backslash; one without gains the separator too.
    // So "programs: maze --root" becomes "programs: maze --root \n\" and Pyrelume is number 2,
    // while the empty list gains a backslash alone and Pyrelume is number 1.
    const struct {
        const char* name;
        std::string text;
        int changed;
        const char* grown;
        size_t number;
    } cases[] = {
        {"separator then end", "mode:\tone\nprograms:\tmaze --root \\n\nselected:\t0\n", 1, "\\", 2},
        {"no separator", "programs: maze --root\nlock: False\n", 0, " \\n\\", 2},
        {"no newline at the end", "programs:  \\\n  maze --root \\n\\\n  pyro --root", 2, " \\n\\", 3},
        {"empty list", "programs:\n", 0, "\\", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramsEdit edit = addPyrelumeToPrograms(&c.text, daemonDefaults());
        ASSERT_EQ(edit.outcome, Outcome::added) << edit.problem;
        EXPECT_EQ(edit.number, c.number);
        expectOnlyAdded(c.text, edit.text, c.changed, c.grown);
        // A newline directly after our line shows that it ends the list: with a backslash there,
        // the "selected" or "lock" line below would be read as part of the programs. It also shows
        // that the file that had no final newline now has one.
        EXPECT_NE(edit.text.find("\n" + ourLine + "\n"), std::string::npos) << edit.text;
        expectFoundAgain(edit);
    }
}

TEST(AddToPrograms, FileWithoutAListGetsTheDaemonsAfterItsOwnLines) {
    // The last line has no newline on purpose. The edit must supply one before the daemon's list,
    // or the list would run on from the value of "lock".
    const std::string before = "# mine\nmode:\tone\nselected:\t2\nlock:\tFalse";
    const ProgramsEdit edit = addPyrelumeToPrograms(&before, daemonDefaults());
    ASSERT_EQ(edit.outcome, Outcome::added) << edit.problem;
    EXPECT_TRUE(edit.fromDefaults);
    EXPECT_EQ(edit.number, 5u);  // the daemon's numbers, which "selected" counts by, stay
    EXPECT_EQ(edit.text.compare(0, before.size() + 1, before + "\n"), 0) << edit.text;
    expectFoundAgain(edit);
}

TEST(AddToPrograms, PyrelumeListedAlreadyIsLeftAsItIs) {
    // Each entry is recognised by one thing: the program's file name with or without a folder, the
    // host's own name, or the quoted name in any case, even when the command is some other
    // wrapper. An entry marked off with "-" is found as well and keeps its number, 2 in the last
    // case, but is reported as not enabled.
    const struct {
        const char* name;
        std::string text;
        size_t number;
        bool enabled;
    } cases[] = {
        {"by its hack", "programs: \\\n  maze --root \\n\\\n  pyrelume --root \\n\\\n  pyro --root \\n\n", 2, true},
        {"by its path", "programs: /usr/libexec/xscreensaver/pyrelume -root\n", 1, true},
        {"the host itself", "programs: maze \\n\\\n  GL: pyrelume-host --root --run-setting BurnSpeed=25\n", 2, true},
        {"by its name", "programs: \"PYRELUME\" /opt/wrapper.sh --root \\n\\\n  maze\n", 1, true},
        {"marked off", "programs: maze \\n\\\n - GL: \"Pyrelume\" pyrelume --root \\n\\\n  pyro \\n\\\n\n", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramsEdit edit = addPyrelumeToPrograms(&c.text, daemonDefaults());
        EXPECT_EQ(edit.outcome, Outcome::alreadyListed) << edit.problem;
        EXPECT_EQ(edit.number, c.number);
        EXPECT_EQ(edit.enabled, c.enabled);
        // No text is handed back, so a caller has nothing to write.
        EXPECT_TRUE(edit.text.empty());
    }
}

TEST(AddToPrograms, MalformedFilesAreNamedAndNotEdited) {
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"list runs off the end", "mode: one\nprograms: \\\n  maze --root \\n\\", "line 3 ends in a backslash"},
        {"another setting runs off", "programs: maze\nlock: \\", "line 2 ends in a backslash"},
        {"listed twice", "programs: maze\nmode: one\nPrograms: pyro\n", "listed twice, at line 1 and line 3"},
        {"name not closed", "programs: \\\n  \"Maze maze --root \\n\\\n  pyro\n", "no closing quote"},
        {"NUL byte", std::string("programs: maze\n\0\n", 16), "NUL byte"},
        {"carriage return", "programs: \\\r\n maze --root \\n\r\n", "carriage return at line 1"},
        {"line too long", "programs: maze \\n\\\n" + std::string(5000, 'x') + "\n", "line 2 is longer than 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramsEdit edit = addPyrelumeToPrograms(&c.text, daemonDefaults());
        EXPECT_EQ(edit.outcome, Outcome::malformed);
        // The fault is in the user's file, not in the daemon's defaults, and the caller can tell
        // the two apart by this flag.
        EXPECT_FALSE(edit.inDefaults);
        EXPECT_NE(edit.problem.find(c.problem), std::string::npos) << edit.problem;
        EXPECT_TRUE(edit.text.empty());
    }
    // With no user file the list has to come from the defaults, and these end in a backslash with
    // nothing to join.
    const ProgramsEdit noDefaults = addPyrelumeToPrograms(nullptr, "*mode: random\n*programs: \\\n");
    EXPECT_EQ(noDefaults.outcome, Outcome::malformed);
    EXPECT_TRUE(noDefaults.inDefaults);
}

// The files themselves, in a scratch folder.
class AddToFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X's, so the pattern has to be an array that
        // can be changed.
        char pattern[] = "/tmp/pyrelume-xscreensaver-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        file = folder + "/.xscreensaver";
        defaults = folder + "/XScreenSaver";
        write(defaults, daemonDefaults());
    }
    void TearDown() override {
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next line runs.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // An absent file reads as an empty string, just as an empty file does, so tests check
    // existence or the folder's names separately.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The command's status, what it said on each stream.
    int run(std::string& out, std::string& err) {
        // The command writes to C streams, so each gets a temporary file that can be read back;
        // `contents` closes it, which also deletes it.
        std::FILE* outFile = std::tmpfile();
        std::FILE* errFile = std::tmpfile();
        const int status = addToXScreenSaver(file, defaults, outFile, errFile);
        out = contents(outFile);
        err = contents(errFile);
        return status;
    }
    static std::string contents(std::FILE* stream) {
        std::rewind(stream);
        std::string text;
        // `ch` is an int so that EOF stays distinct from every byte value.
        for (int ch; (ch = std::fgetc(stream)) != EOF;) text += static_cast<char>(ch);
        std::fclose(stream);
        return text;
    }
    // A folder is listed in no fixed order, hence the sort; names starting with a dot come before
    // "XScreenSaver".
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // SetUp points `file` and `defaults` into the scratch folder; a test may point either
    // elsewhere before it calls `run`.
    std::string folder;
    std::string file;
    std::string defaults;
};

TEST_F(AddToFile, MadeWhenAbsentThenLeftAsItIs) {
    std::string out;
    std::string err;
    ASSERT_EQ(run(out, err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("number 5 of the 5 programs"), std::string::npos) << out;
    EXPECT_NE(out.find("xscreensaver-command -select 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Random Screen Saver\""), std::string::npos) << out;
    const std::string made = read(file);
    EXPECT_EQ(made, addPyrelumeToPrograms(nullptr, daemonDefaults()).text);
    // The whole folder is compared, so a backup of a file that never existed, or a temporary file
    // left behind, would show.
    EXPECT_EQ(names(), (std::vector<std::string>{".xscreensaver", "XScreenSaver"}));

    ASSERT_EQ(run(out, err), 0) << err;
    EXPECT_NE(out.find("already number 5 of the 5 programs"), std::string::npos) << out;
    EXPECT_NE(out.find("nothing changed"), std::string::npos) << out;
    EXPECT_EQ(read(file), made);
    EXPECT_EQ(names(), (std::vector<std::string>{".xscreensaver", "XScreenSaver"}));
}

TEST_F(AddToFile, OldFileKeptBesideTheNewWithItsMode) {
    write(file, panelWrittenSettings());
    // The mode is set outright, so the test does not depend on the umask, and both the new file
    // and the backup must have it.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string out;
    std::string err;
    ASSERT_EQ(run(out, err), 0) << err;
    EXPECT_NE(out.find("number 7 of the 7 programs"), std::string::npos) << out;
    EXPECT_NE(out.find(file + ".bak"), std::string::npos) << out;
    EXPECT_EQ(read(file + ".bak"), panelWrittenSettings());
    const std::string panel = panelWrittenSettings();
    EXPECT_EQ(read(file), addPyrelumeToPrograms(&panel, daemonDefaults()).text);
    for (const std::string& path : {file, file + ".bak"}) {
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << path;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{".xscreensaver", ".xscreensaver.bak", "XScreenSaver"}));
}

// The edit goes through the link: the file it points to gets the new text, and the backup lies
// beside that file, not beside the link.
TEST_F(AddToFile, LinkStaysALinkToTheEditedFile) {
    const std::string real = folder + "/dotfiles-xscreensaver";
    write(real, panelWrittenSettings());
    ASSERT_EQ(symlink(real.c_str(), file.c_str()), 0);
    std::string out;
    std::string err;
    ASSERT_EQ(run(out, err), 0) << err;
    EXPECT_TRUE(fs::is_symlink(file));
    const std::string panel = panelWrittenSettings();
    EXPECT_EQ(read(real), addPyrelumeToPrograms(&panel, daemonDefaults()).text);
    EXPECT_EQ(read(real + ".bak"), panelWrittenSettings());
}

// Nothing is written, and one line on standard error says why, the path
// shown with its control characters escaped.
TEST_F(AddToFile, UnreadableOrMalformedChangesNothing) {
    // `make` puts the obstacle at the path it is given, and `why` is a part of the message
    // expected for it.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    } cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "not a regular file"},
        {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "not a regular file"},
        {"too large", [](const std::string& path) { write(path, std::string(2u << 20, '#')); }, "larger than 1 MiB"},
        {"a link to nothing", [](const std::string& path) { symlink("/nonexistent/x", path.c_str()); }, "link"},
        {"malformed", [](const std::string& path) { write(path, "programs: a\nprograms: b\n"); }, "listed twice"},
        {"unreadable", [](const std::string& path) {
             // The text itself is well formed, so the mode is the only reason to refuse it.
             write(path, panelWrittenSettings());
             chmod(path.c_str(), 0);
         }, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads any file whatever its mode.
        if (std::string(c.name) == "unreadable" && geteuid() == 0) continue;
        // The folder is made anew for each case, so it holds just what `make` puts there. Its name
        // contains an escape sequence that would clear a terminal if it were printed raw.
        fs::remove_all(folder + "/odd\x1b[2J");
        fs::create_directory(folder + "/odd\x1b[2J");
        file = folder + "/odd\x1b[2J/.xscreensaver";
        c.make(file);
        // The link itself is looked at, not its target, so a link to nothing still has a type to
        // compare afterwards.
        const auto before = fs::symlink_status(file).type();
        // Only a regular file is read: opening the FIFO would wait for a writer that never comes.
        const std::string text = fs::is_regular_file(file) ? read(file) : "";
        std::string out;
        std::string err;
        EXPECT_EQ(run(out, err), 1);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find("odd\\x1b[2J"), std::string::npos) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        // One entry, the obstacle itself: no backup and no temporary file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/odd\x1b[2J"), fs::directory_iterator()), 1);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(read(file), text);
        }
        chmod(file.c_str(), 0600);
    }
}

TEST_F(AddToFile, NoFileAndNoDefaultsMakesNothing) {
    // Without a user file the list can only come from the defaults, so when these are absent too
    // the command must fail and not make a file that lists Pyrelume alone.
    defaults = folder + "/none";
    std::string out;
    std::string err;
    EXPECT_EQ(run(out, err), 1);
    EXPECT_NE(err.find("is xscreensaver installed?"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
