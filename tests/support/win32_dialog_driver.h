// Drives a real Win32 dialog as a user and its controls would: clicks go to
// the buttons, picks to the lists with the notice a list sends, keys through
// the dialog's own loop and the close box through the system menu; sent
// messages go straight to the procedure, whose result they give back.
#pragma once
#include <string>
#include <vector>

#include "platform/win32_api.h"
#include "tests/support/dialog_cases.h"

// Applies one action. The procedure's result for a sent message, else
// resultNotChecked.
int applyDialogAction(HWND dialog, DLGPROC procedure, const DialogAction& action);

// What the settings dialog's controls show.
DialogView readDialogView(HWND dialog);

// The texts of the dialog's labels and check boxes that do not fit their
// controls on one line in the dialog's font, which wraps and so cuts them;
// and that font's face.
std::vector<std::string> cutOffTexts(HWND dialog, std::string& fontFace);

// Writes the dialog as drawn, frame and title bar included, into a PNG file.
bool writeDialogPicture(HWND dialog, const std::string& path);

// The settings dialog that another process shows, once it is visible; null
// when none shows within the seconds.
HWND waitForOtherSettingsDialog(double seconds);

// What another process's dialog is given from outside through its controls
// (Green fire, the fastest burn, no frame limit) before OK, and what OK
// then stores.
void changeOtherSettingsDialogAndOk(HWND dialog);
constexpr const char* settingsChangedFromOutside =
    "FireRes=1 Colours=2 BurnSpeed=70 BurnStyle=0 BurnDelay=20 LimitFPS=0";
