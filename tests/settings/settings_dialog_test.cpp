// The settings dialog on the GTK stand-in: the behaviour table driven
// through SettingsDialogProc on real widgets, DisplayDialog's result and
// flags, the shell requests, and the dialog without a display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gtk/dialog/dialog_hooks.h"
#include "platform/posix/shell_hooks.h"
#include "settings/dialog_template.h"
#include "settings/help_page.h"
#include "settings/module_settings.h"
#include "settings/settings_dialog.h"
#include "tests/settings/settings_dialog_fixture.h"
#include "tests/support/dialog_cases.h"
#include "tests/support/dialog_checks.h"
#include "tests/support/gtk_dialog_driver.h"
#include "tests/support/registry_text.h"
#include "tests/support/temporary_config.h"

namespace {

using dialogtest::SettingsDialog;
using dialogtest::openSettingsDialog;

// Each test registers a callback with dialogWhenShown and then opens the modal dialog. The
// callback runs while the dialog is up, drives or reads its controls and has to end it, because
// the opening call returns only then. Results travel back through the context pointer, so the
// object behind it has to outlive that call. Afterwards the tests compare the call's result, the
// global settings and engineInfo, the stored registry text and the recorded shell requests with
// what they expect.
const std::string webPageRequest = std::string("1 ") + productWebAddress;

// Turns all six fields into one labelled text, so a single EXPECT_EQ covers them and a failure
// prints every value by name.
std::string describe(const ModuleSettings& s) {
    return "fireRes " + std::to_string(s.fireRes) + " burnStyle " + std::to_string(s.burnStyle) +
           " colours " + std::to_string(s.colours) + " burnSpeed " + std::to_string(s.burnSpeed) +
           " burnDelay " + std::to_string(s.burnDelay) + " limitFps " +
           std::to_string(s.limitFps);
}

// One table case, run from inside the dialog's own loop.
struct CaseRun {
    // Not owned: it points at the test's parameter, which outlives the dialog.
    const DialogCase* dialogCase;
    std::vector<int> results;
    DialogView view;
    // True when the case's closing action did not end the dialog and runCase had to.
    bool leftOpen;
};

void runCase(HWND dialog, void* context) {
    CaseRun& run = *static_cast<CaseRun*>(context);
    for (const DialogAction& action : run.dialogCase->actions) {
        // An entry of kind noAction ends the list, so results holds one entry for each action
        // really performed.
        if (action.kind == noAction) break;
        run.results.push_back(applyDialogAction(dialog, SettingsDialogProc, action));
    }
    // Read after the actions but before the closing one, while the controls still exist.
    run.view = readDialogView(dialog);
    applyDialogAction(dialog, SettingsDialogProc, run.dialogCase->closeWith);
    run.leftOpen = !dialogEnded(dialog);
    // Without this the modal call would never return and the test would hang. The result 0 is
    // neither IDOK nor IDCANCEL.
    if (run.leftOpen) EndDialog(dialog, 0);
}

void readAndCancel(HWND dialog, void* context) {
    *static_cast<DialogView*>(context) = readDialogView(dialog);
    EndDialog(dialog, IDCANCEL);
}

// Enter counts as a click on OK; every other closing action in the table is expected to give
// IDCANCEL.
bool closesWithOk(const DialogAction& close) {
    return close.kind == pressEnter || (close.kind == click && close.control == IDOK);
}

class SettingsDialogCase : public SettingsDialog,
                           public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SettingsDialogCase, BehavesAsTheTableSays) {
    const DialogCase& dialogCase = GetParam();
    ASSERT_TRUE(storeRegistryText(dialogCase.storedBefore));
    // Whatever is in memory gives way to the stored values on opening.
    settings = ModuleSettings{7, 7, 7, 7, 7, 0};

    CaseRun run = {&dialogCase, {}, {}, false};
    dialogWhenShown(runCase, &run);
    const INT_PTR result = openSettingsDialog();
    // Checked first, because after a forced end the result and the stored values say nothing about
    // the closing action.
    ASSERT_FALSE(run.leftOpen) << "the closing action did not end the dialog";
    EXPECT_EQ(result, closesWithOk(dialogCase.closeWith) ? IDOK : IDCANCEL);

    expectActionResults(dialogCase, run.results);
    EXPECT_EQ(run.view, dialogCase.view);
    EXPECT_EQ(describe(settings), describe(dialogCase.settingsAfter));
    EXPECT_EQ(readRegistryText(), dialogCase.storedAfter);

    // The total is checked as well as the count per address. If one web and one help request are
    // expected and one of the two goes to another address, the total is still 2 but one count
    // stays at 0.
    const size_t opens = static_cast<size_t>(dialogCase.webPageOpens + dialogCase.helpPageOpens);
    const std::vector<std::string> requests = openRequests(opens);
    ASSERT_EQ(requests.size(), opens);
    int webOpens = 0;
    int helpOpens = 0;
    for (const std::string& request : requests) {
        webOpens += request == webPageRequest;
        helpOpens += request == std::string("1 ") + helpPagePath();
    }
    EXPECT_EQ(webOpens, dialogCase.webPageOpens);
    EXPECT_EQ(helpOpens, dialogCase.helpPageOpens);

    // A second opening shows what the first one left behind; readAndCancel changes no control
    // before it closes.
    DialogView reopened = {};
    dialogWhenShown(readAndCancel, &reopened);
    EXPECT_EQ(openSettingsDialog(), IDCANCEL);
    EXPECT_EQ(reopened, dialogCase.reopened);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialogCase, ::testing::ValuesIn(dialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& param) {
                             // The case's name becomes part of the test's name, so it has to be
                             // unique in the table and made of letters, digits and underscores.
                             return std::string(param.param.name);
                         });

void pressOk(HWND dialog, void*) { applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeOk); }

void pressCancel(HWND dialog, void*) {
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeCancel);
}

// For dialogs that must not appear: if one does, the flag records it and the dialog is closed, so
// the test fails instead of hanging.
void markShown(HWND dialog, void* context) {
    *static_cast<bool*>(context) = true;
    EndDialog(dialog, IDCANCEL);
}

TEST_F(SettingsDialog, DisplayDialogStoresTheFlagsAndReturnsOneAfterOkCancelOrNoTemplate) {
    ASSERT_TRUE(storeRegistryText("BurnSpeed=33"));
    dialogWhenShown(pressOk, nullptr);
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, 0x51), 1);
    EXPECT_EQ(engineInfo.engineFlags, 0x51);
    // Only BurnSpeed was put in the store; after OK all six values lie there, the other five at
    // their defaults.
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=33 BurnStyle=0 BurnDelay=20 LimitFPS=1");

    ASSERT_TRUE(storeRegistryText("BurnSpeed=44"));
    dialogWhenShown(pressCancel, nullptr);
    // A negative value shows that the flags are kept as given, and that Cancel stores them just as
    // OK does.
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, -3), 1);
    EXPECT_EQ(engineInfo.engineFlags, -3);
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=44 BurnStyle=0 BurnDelay=20 LimitFPS=1");

    // Here the module's templates come with the null instance; another
    // instance holds no template 2003.
    bool shown = false;
    dialogWhenShown(markShown, &shown);
    HINSTANCE elsewhere = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    EXPECT_EQ(DisplayDialog(nullptr, elsewhere, 9), 1);
    EXPECT_EQ(engineInfo.engineFlags, 9);
    // DialogBoxParamA reports failure as -1, which cannot be mistaken for IDOK or IDCANCEL.
    // DisplayDialog above hides that failure behind its constant 1.
    EXPECT_EQ(openSettingsDialog(elsewhere), -1);
    // Template 2004 and a template asked for by name fail in the same way, even with the null
    // instance.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2004), nullptr, SettingsDialogProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, "Settings", nullptr, SettingsDialogProc, 0), -1);
    EXPECT_FALSE(shown);
    // No dialog came up to use the callback, so it is taken back here; otherwise a later dialog
    // could write through a pointer to the local flag.
    dialogWhenShown(nullptr, nullptr);
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=44 BurnStyle=0 BurnDelay=20 LimitFPS=1");
}

// Both steps run in one callback, so the dialog has to stay open after Help for Cancel to end it.
void pressHelpThenCancel(HWND dialog, void*) {
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::clickOn(helpButtonId));
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeCancel);
}

TEST_F(SettingsDialog, PagesOpenShownNormallyWithTheAddressAsOneArgument) {
    // Compared as a difference, so requests counted earlier do not matter.
    const int before = shellRequestCount();
    dialogWhenShown(pressHelpThenCancel, nullptr);
    openSettingsDialog();
    EXPECT_EQ(shellRequestCount(), before + 1);
    EXPECT_EQ(shellLastShowCommand(), SW_SHOWNORMAL);

    // The help page is a real file that ships with the module.
    struct stat page;
    EXPECT_EQ(stat(helpPagePath(), &page), 0) << helpPagePath();
    EXPECT_EQ(openRequests(1), std::vector<std::string>{std::string("1 ") + helpPagePath()});

    // Spaces, quotes and shell syntax reach the opener untouched, as one
    // argument; a target that reads as an option is refused.
    const char* const awkward = "https://quillmoth.example/a b;$(touch x)'\"|&.html";
    // ShellExecuteA signals success with a value above 32 and an error with 32 or less.
    EXPECT_GT(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", awkward, nullptr, nullptr,
                                                        SW_SHOWNORMAL)),
              32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "open", "--help", nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
    // The same address with another verb fails, so here the verb is what makes the difference.
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "print", awkward, nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
    const std::vector<std::string> requests = openRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    // Requests add up during the test: entry 0 is the help page from the dialog, entry 1 this
    // address. The two refused calls left none.
    EXPECT_EQ(requests[1], std::string("1 ") + awkward);

    // Without an opener on PATH the failure is reported, not hidden.
    setenv("PATH", (config.path() + "/nowhere").c_str(), 1);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "open", productWebAddress, nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
}

// Run with DISPLAY unset (a ctest entry of its own): the dialog cannot be
// made, the call fails cleanly and DisplayDialog still returns 1.
TEST(NoDisplay, DialogFailsCleanly) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "runs without an X server only";
    // This is a plain TEST without the fixture, so it sets up its own temporary store.
    TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    ASSERT_TRUE(storeRegistryText("Colours=2"));
    EXPECT_EQ(openSettingsDialog(), -1);
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, 77), 1);
    EXPECT_EQ(engineInfo.engineFlags, 77);
    // A dialog that could not be made leaves the store alone: no defaults are added beside
    // Colours.
    EXPECT_EQ(readRegistryText(), "Colours=2");
}

}  // namespace
