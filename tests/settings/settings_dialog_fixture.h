// What the settings dialog tests on the GTK stand-in share: the dialog
// opened from the module's template, and a fixture with a private
// configuration and a fake opener that notes the shell requests.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "module/dialog_resources.h"
#include "platform/win32_api.h"
#include "settings/dialog_template.h"
#include "settings/settings_dialog.h"
#include "tests/support/temporary_config.h"

namespace dialogtest {

inline INT_PTR openSettingsDialog(HINSTANCE instance = nullptr) {
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(settingsDialogId), nullptr,
                           SettingsDialogProc, 0);
}

// Shell requests go to a fake opener early on PATH, which notes each one.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog is opened here without DisplayDialog, which lends these.
        lendDialogResources();
        ASSERT_TRUE(config.ready());
        const std::string bin = config.path() + "/bin";
        ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
        ASSERT_EQ(symlink(PYRELUME_FAKE_XDG_OPEN, (bin + "/xdg-open").c_str()), 0);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
        openLog = config.path() + "/opened.log";
        setenv("PYRELUME_OPEN_LOG", openLog.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // The requests noted so far, once `count` have arrived: the opener runs
    // detached and may finish after the dialog has gone.
    std::vector<std::string> openRequests(size_t count) const {
        std::vector<std::string> lines;
        for (int attempt = 0; attempt < 200; ++attempt) {
            lines.clear();
            std::ifstream log(openLog);
            for (std::string line; std::getline(log, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

    TemporaryConfig config;
    std::string savedPath;
    std::string openLog;
};

}  // namespace dialogtest
