// Drives a dialog that the GTK stand-in shows as a user would: clicks,
// picks, keys and the close box go through GTK and the stand-in's own
// translation into messages; sent messages go straight to the procedure.
#pragma once
#include <string>

#include "platform/win32_api.h"
#include "tests/support/dialog_cases.h"

// Applies one action. The procedure's result for a sent message, else
// resultNotChecked.
int applyDialogAction(HWND dialog, DLGPROC procedure, const DialogAction& action);

// A key pressed in the dialog, by its GDK key value.
void pressDialogKey(HWND dialog, unsigned keyval);

// The id of the control that has the keyboard focus; 0 for none.
int focusedControl(HWND dialog);

// What the settings dialog's controls show.
DialogView readDialogView(HWND dialog);

// Waits until the dialog is on the screen, then writes it as drawn into a
// PNG file.
bool writeDialogPicture(HWND dialog, const std::string& path);
