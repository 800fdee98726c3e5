// The settings store: defaults, stored values, faults in stored data, and
// the file-backed registry it runs on here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/desktop_handoff.h"
#include "platform/win32_api.h"
#include "settings/module_settings.h"
#include "tests/support/temporary_config.h"

namespace {

// Checks how the six settings pass between memory and a registry kept as files. Each test begins
// with a new temporary store and zeroed settings, places values through the registry calls or
// WriteSettings, then calls ReadSettings and compares the global settings with the expected ones.
// Some tests also look at the files directly, or put something else in their place, so they depend
// on the folder layout that keyFolder spells out. Tests that loop over a table call startAfresh
// for each case, so nothing carries over from one case to the next.
const char* const keyPath = "Software\\Quillmoth\\Pyrelume";

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { startAfresh(); }

    // An empty store and zeroed settings, for each case of a table.
    void startAfresh() {
        // Destroys the old folder object before the new one is built. Assignment alone would build
        // the new one first, and the two would exist side by side for a moment.
        config.reset();
        config = std::make_unique<TemporaryConfig>();
        // A failed ASSERT returns from this function only; a loop that calls it goes on to its
        // next statement.
        ASSERT_TRUE(config->ready());
        root = config->path();
        settings = ModuleSettings{};
    }

    // Each part of the key's path is a folder under the root key's name, and each value is a file
    // in the last one, named after the value with ".value" added.
    std::string keyFolder() const {
        return root + "/registry/HKEY_CURRENT_USER/Software/Quillmoth/Pyrelume";
    }

    // Creates the key when it is missing and takes any type and length, so tests can store data
    // that does not fit a setting.
    void store(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Stores the number's four bytes as they are, so -3 keeps its bit pattern under the unsigned
    // REG_DWORD type.
    void storeNumber(const char* name, int32_t value) { store(name, REG_DWORD, &value, 4); }

    std::unique_ptr<TemporaryConfig> config;
    std::string root;
};

// Uses EXPECT for each field, so one run reports all the fields that differ.
void expectSettings(const ModuleSettings& actual, const ModuleSettings& expected) {
    EXPECT_EQ(actual.fireRes, expected.fireRes);
    EXPECT_EQ(actual.burnStyle, expected.burnStyle);
    EXPECT_EQ(actual.colours, expected.colours);
    EXPECT_EQ(actual.burnSpeed, expected.burnSpeed);
    EXPECT_EQ(actual.burnDelay, expected.burnDelay);
    EXPECT_EQ(actual.limitFps, expected.limitFps);
}

// The order is fireRes, burnStyle, colours, burnSpeed, burnDelay, limitFps. Neighbours share
// values here (0 and 0, 20 and 20), so a swap in this list would go unnoticed.
const ModuleSettings defaults = {1, 0, 0, 20, 20, 1};

TEST_F(SettingsStore, FirstRunReadsDefaultsAndCreatesNothing) {
    ReadSettings();
    expectSettings(settings, defaults);
    struct stat info;
    // Reading must not even create the registry's top folder.
    EXPECT_NE(stat((root + "/registry").c_str(), &info), 0);
}

// Settings for one run (handed over from --run-setting) read over the stored
// ones, with or without a stored key, and are never written.
TEST_F(SettingsStore, RunSettingsReadOverStoredOnesAndAreNeverWritten) {
    struct RunCase {
        const char* name;
        std::vector<RunSetting> run;
        bool storedFirst;  // Colours=2 stored before the run
        ModuleSettings expected;
    };
    // Expected values combine three layers: defaults, then the stored value, then the run's. With
    // Colours=2 stored and Colours=3 for the run, colours reads 3; with LimitFPS and BurnDelay for
    // the run, the stored 2 shows through. A run's BurnSpeed of 0 gives the default 20, as a
    // stored 0 does.
    const RunCase cases[] = {
        {"two", {{"FireRes", 2}, {"BurnSpeed", 70}}, false, {2, 0, 0, 70, 20, 1}},
        {"over a stored one", {{"Colours", 3}}, true, {1, 0, 3, 20, 20, 1}},
        {"beside a stored one", {{"LimitFPS", 0}, {"BurnDelay", 50}}, true, {1, 0, 2, 20, 50, 0}},
        {"the last one counts", {{"BurnStyle", 1}, {"BurnStyle", 4}}, false, {1, 4, 0, 20, 20, 1}},
        {"still a divisor", {{"BurnSpeed", 0}}, false, {1, 0, 0, 20, 20, 1}},
        {"no setting of ours", {{"Unknown", 3}}, true, {1, 0, 2, 20, 20, 1}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        if (c.storedFirst) storeNumber("Colours", 2);
        DesktopHandoff handoff;
        handoff.runSettings = c.run;
        handOverDesktop(handoff);
        ReadSettings();
        // An empty handoff takes the run's settings back, so they do not reach the next case or a
        // later test.
        handOverDesktop(DesktopHandoff{});
        expectSettings(settings, c.expected);
        struct stat info;
        const bool keyMade = stat(keyFolder().c_str(), &info) == 0;
        // Only storeNumber can have made the key, so it must exist exactly in the cases that
        // stored something first.
        EXPECT_EQ(keyMade, c.storedFirst) << "a run's settings make no key";
        if (keyMade) {
            // Only the value stored before the run lies there.
            EXPECT_EQ(stat((keyFolder() + "/Colours.value").c_str(), &info), 0);
            for (const char* name : {"FireRes", "BurnStyle", "BurnSpeed", "BurnDelay", "LimitFPS"}) {
                EXPECT_NE(stat((keyFolder() + "/" + name + ".value").c_str(), &info), 0) << name;
            }
        }
    }
}

TEST_F(SettingsStore, OneStoredValueLeavesTheOthersAtDefault) {
    storeNumber("Colours", 2);
    ReadSettings();
    ModuleSettings expected = defaults;
    expected.colours = 2;
    expectSettings(settings, expected);
}

TEST_F(SettingsStore, StoredValuesReadAsDocumented) {
    struct ValueCase {
        const char* name;
        int32_t stored;
        ModuleSettings expected;
    };
    // Any nonzero LimitFPS reads as 1. Zero gives way to the default 20 for BurnSpeed and
    // BurnDelay, yet a negative BurnDelay is kept: 0 reads as 20, -3 as -3. FireRes and BurnStyle
    // come through unchanged, even 7 and -1.
    const ValueCase cases[] = {
        {"LimitFPS", 5, {1, 0, 0, 20, 20, 1}},
        {"LimitFPS", 0, {1, 0, 0, 20, 20, 0}},
        {"FireRes", 7, {7, 0, 0, 20, 20, 1}},
        {"BurnStyle", 4, {1, 4, 0, 20, 20, 1}},
        {"BurnStyle", -1, {1, -1, 0, 20, 20, 1}},
        {"BurnSpeed", 100, {1, 0, 0, 100, 20, 1}},
        {"BurnSpeed", 0, {1, 0, 0, 20, 20, 1}},  // a divisor in the fire
        {"BurnDelay", 0, {1, 0, 0, 20, 20, 1}},
        {"BurnDelay", -3, {1, 0, 0, 20, -3, 1}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + std::to_string(c.stored));
        startAfresh();
        storeNumber(c.name, c.stored);
        ReadSettings();
        expectSettings(settings, c.expected);
    }
}

TEST_F(SettingsStore, DataOfAnyOtherLengthReadsAsDefault) {
    struct DataCase {
        DWORD type;
        std::string bytes;
    };
    // The lengths are 12, 2, 3, 0 and 5, everything around the four bytes a setting needs. They
    // are given explicitly because a zero byte would otherwise end the string early.
    const DataCase cases[] = {{REG_SZ, std::string("hello world", 12)},
                              {REG_BINARY, std::string("\x07\x00", 2)},
                              {REG_DWORD, std::string("\x07\x00\x00", 3)},
                              {REG_DWORD, std::string()},
                              {REG_BINARY, std::string("\x07\x00\x00\x00\x00", 5)}};
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        startAfresh();
        store("FireRes", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        // A sound value beside the bad one shows that a fault in one setting does not stop the
        // others from being read.
        storeNumber("Colours", 3);
        ReadSettings();
        EXPECT_EQ(settings.fireRes, 1);
        EXPECT_EQ(settings.colours, 3);
    }
}

TEST_F(SettingsStore, ValuesThatAreNotFilesReadAsDefaultWithoutBlocking) {
    // A FIFO would block a reader until a writer came: setup would hang.
    const std::vector<std::pair<const char*, std::function<int(const std::string&)>>> kinds = {
        {"fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
        {"folder", [](const std::string& path) { return mkdir(path.c_str(), 0700); }},
        {"device", [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        startAfresh();
        // Has to come first: storing a value creates the key's folder, in which the odd entry is
        // then placed.
        storeNumber("Colours", 3);
        ASSERT_EQ(kind.second(keyFolder() + "/FireRes.value"), 0);
        ReadSettings();
        EXPECT_EQ(settings.fireRes, 1);
        EXPECT_EQ(settings.colours, 3);
    }
}

TEST_F(SettingsStore, WriteThenReadGivesBackAllSixAndNormalisesLimitFps) {
    settings = ModuleSettings{2, 3, 1, 70, 2, 5};
    WriteSettings();
    // Cleared in between, so the values compared below can only come from the store.
    settings = ModuleSettings{};
    ReadSettings();
    // Five values return as written; LimitFPS went in as 5 and comes back as 1.
    expectSettings(settings, ModuleSettings{2, 3, 1, 70, 2, 1});
}

TEST_F(SettingsStore, ValuesAreFourLittleEndianBytesAfterTheirType) {
    // Four different bytes make the order visible: 0x01020304 must lie in the file as 04 03 02 01.
    settings = ModuleSettings{2, 3, 1, 0x01020304, 2, 1};
    WriteSettings();
    std::ifstream file(keyFolder() + "/BurnSpeed.value", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The first four bytes are the type, REG_DWORD being 4, also with the lowest byte first; the
    // value follows.
    EXPECT_EQ(bytes, std::string("\x04\x00\x00\x00\x04\x03\x02\x01", 8));

    std::vector<std::string> names;
    DIR* folder = opendir(keyFolder().c_str());
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(folder);
    EXPECT_EQ(names.size(), 6u) << "no temporary file may stay behind";
}

TEST_F(SettingsStore, AStoreThatCannotBeWrittenKeepsSettingsInMemory) {
    // A plain file where the store's folder would go.
    std::ofstream(root + "/registry") << "not a folder";
    settings = ModuleSettings{2, 3, 1, 70, 2, 0};
    WriteSettings();
    // The failed write must leave the values in memory as they were.
    expectSettings(settings, ModuleSettings{2, 3, 1, 70, 2, 0});
    // Nothing can be read from this store either, so reading replaces the values in memory with
    // the defaults.
    ReadSettings();
    expectSettings(settings, defaults);
}

TEST_F(SettingsStore, NamesCannotLeaveTheStoreFolder) {
    HKEY key = nullptr;
    // Covers parent steps inside and alone, a slash within a part, and an empty part between two
    // backslashes.
    const char* const badKeys[] = {"Software\\..\\..\\escape", "Software\\a/b", "Software\\\\x",
                                   ".."};
    for (const char* bad : badKeys) {
        EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, bad, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS)
            << bad;
    }
    // A valid key is opened here, so that the failures below can only come from the value names.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD value = 1;
    const char* const badValues[] = {"../../escape", "..", "", "a/b"};
    for (const char* bad : badValues) {
        EXPECT_NE(RegSetValueExA(key, bad, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
                  ERROR_SUCCESS)
            << bad;
    }
    RegCloseKey(key);
    struct stat info;
    EXPECT_NE(stat((root + "/escape").c_str(), &info), 0);
    // From HKEY_CURRENT_USER/Software two parent steps lead to the registry folder, so the first
    // bad key would have appeared here.
    EXPECT_NE(stat((root + "/registry/escape").c_str(), &info), 0);
}

}  // namespace
