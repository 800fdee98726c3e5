// The settings dialog as wine shows it, from the module loaded with
// LoadLibrary: DisplayDialog with the module's own instance, the template
// from its resources, and the shared table of behaviours driven through the
// real controls, with the settings landing in the real registry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/module_loader.h"
#include "settings/dialog_template.h"
#include "tests/support/dialog_cases.h"
#include "tests/support/dialog_checks.h"
#include "tests/support/png_picture.h"
#include "tests/support/registry_text.h"
#include "tests/support/win32_dialog_driver.h"
#include "tests/support/win32_process.h"

namespace {

const char* const dialogCaption = "Pyrelume Settings";

void deleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, settingsKeyPath); }

// What the timer does once the dialog is up; it runs inside the dialog's
// modal loop, on the thread that called DisplayDialog.
struct DialogVisit {
    const DialogCase* dialogCase = nullptr;  // null: read the view and cancel
    std::string picturePath;                 // empty: no picture
    std::vector<int> results;
    DialogView view = {};
    bool found = false;
    std::vector<std::string> cutOff;
    std::string fontFace;
};

DialogVisit* currentVisit = nullptr;

void CALLBACK visitDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA(nullptr, dialogCaption);
    if (!dialog || !IsWindowVisible(dialog) || !currentVisit) return;  // not up yet
    KillTimer(nullptr, timer);
    DialogVisit& visit = *currentVisit;
    visit.found = true;
    if (!visit.picturePath.empty()) writeDialogPicture(dialog, visit.picturePath);
    visit.view = readDialogView(dialog);
    visit.cutOff = cutOffTexts(dialog, visit.fontFace);
    if (!visit.dialogCase) {
        SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        return;
    }
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    for (const DialogAction& action : visit.dialogCase->actions) {
        if (action.kind == noAction) break;
        visit.results.push_back(applyDialogAction(dialog, procedure, action));
    }
    visit.view = readDialogView(dialog);
    applyDialogAction(dialog, procedure, visit.dialogCase->closeWith);
}

class WindowsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        deleteSettingsKey();
        ASSERT_TRUE(module.load(PYRELUME_MODULE_PATH)) << module.error();
    }
    void TearDown() override {
        module.unload();
        deleteSettingsKey();
    }

    // Opens the dialog as the host does, visits it from a timer, and gives
    // DisplayDialog's result.
    int32_t open(DialogVisit& visit, HINSTANCE instance) {
        currentVisit = &visit;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, visitDialog);
        const int32_t result = module.exports().DisplayDialog(nullptr, instance, 0);
        KillTimer(nullptr, timer);
        currentVisit = nullptr;
        return result;
    }
    HINSTANCE moduleInstance() const { return module.instance(); }

    LoadedModule module;
};

// The module's memory and its shell requests do not show from outside a
// loaded module; the Linux test checks those columns of the table.
TEST_F(WindowsDialog, TheSharedTableThroughTheControls) {
    for (const DialogCase& c : dialogCases) {
        SCOPED_TRACE(c.name);
        deleteSettingsKey();
        ASSERT_TRUE(storeRegistryText(c.storedBefore));
        DialogVisit visit;
        visit.dialogCase = &c;
        EXPECT_EQ(open(visit, moduleInstance()), 1);
        ASSERT_TRUE(visit.found) << "the dialog never showed";
        expectActionResults(c, visit.results);
        EXPECT_EQ(visit.view, c.view);
        EXPECT_EQ(readRegistryText(), c.storedAfter);

        DialogVisit reopened;
        EXPECT_EQ(open(reopened, moduleInstance()), 1);
        EXPECT_EQ(reopened.view, c.reopened);
        EXPECT_EQ(readRegistryText(), c.storedAfter) << "Cancel stores nothing";
    }
}

TEST_F(WindowsDialog, PictureOfTheDialogAsWineDrawsIt) {
    DialogVisit visit;
    visit.picturePath = std::string(PYRELUME_PICTURE_DIR) + "/settings_dialog_wine.png";
    DeleteFileA(visit.picturePath.c_str());
    EXPECT_EQ(open(visit, moduleInstance()), 1);
    ASSERT_TRUE(visit.found);
    Picture picture;
    ASSERT_TRUE(readPng(visit.picturePath, picture)) << visit.picturePath;
    // 383 x 201 dialog units come to some 570 x 330 pixels, and a drawn
    // dialog has more than a handful of colours.
    EXPECT_GT(picture.width, 500);
    EXPECT_GT(picture.height, 300);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);
}

// With the themed controls of the test program's manifest, in the font the
// template names: wine's own MS Sans Serif, whose widths are Windows'. A
// font that stands in for it (DejaVu Sans, where the prefix lacks wine's
// fonts) is wider, and four labels then wrap and lose their second line.
TEST_F(WindowsDialog, EveryTextFitsItsControl) {
    DialogVisit visit;
    EXPECT_EQ(open(visit, moduleInstance()), 1);
    ASSERT_TRUE(visit.found);
    ASSERT_EQ(visit.fontFace, settingsDialogTemplate.fontFace)
        << "wine stands another font in; its own MS Sans Serif (Debian: fonts-wine) belongs in the "
           "prefix's Fonts folder";
    EXPECT_EQ(visit.cutOff, std::vector<std::string>{});
}

TEST_F(WindowsDialog, WithoutTheTemplateDisplayDialogStillReturnsOne) {
    // The test program's own instance holds no dialog 2003.
    DialogVisit visit;
    EXPECT_EQ(open(visit, GetModuleHandleA(nullptr)), 1);
    EXPECT_FALSE(visit.found);
    EXPECT_EQ(readRegistryText(), "");
}

// The Windows host's --configure: the dialog comes up in the host's own
// process, is changed from this one through its controls, and OK stores it.
TEST(HostProgram, ConfigureStoresWhatTheDialogWasGiven) {
    deleteSettingsKey();
    ChildProcess host;
    ASSERT_TRUE(host.start(std::string("\"") + PYRELUME_HOST_PATH + "\" --module \"" +
                           PYRELUME_MODULE_PATH + "\" --configure"));
    HWND dialog = waitForOtherSettingsDialog(30.0 * PYRELUME_WINE_SLOWNESS);
    ASSERT_NE(dialog, nullptr) << "the host showed no dialog";
    changeOtherSettingsDialogAndOk(dialog);
    EXPECT_EQ(host.finish(30000), 0);
    EXPECT_EQ(readRegistryText(), settingsChangedFromOutside);
    deleteSettingsKey();
}

}  // namespace
