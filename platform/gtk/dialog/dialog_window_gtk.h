// A dialog's GTK window, built from its template: the controls in their
// places and tab order, the keys and the close box that end or confirm it,
// and its place over the owner's window.
#pragma once
#include "platform/gtk/dialog/dialog_records.h"
#include "platform/dialog_resources.h"

// GTK is up and may be used (and stays loaded); false without a display.
bool displayReady();

// Builds the window and its controls; nothing is shown yet.
void buildDialog(DialogRecord& dialog, const DialogResources& resources);

// The template's default push button, or null.
ControlRecord* defaultButton(DialogRecord* dialog);

// Keeps the dialog over its owner: `ownerDialog` when the owner is one of
// ours, else the owner as an X window. The foreign window returned, if any,
// is the caller's to unref once the dialog is gone.
GdkWindow* placeOverOwner(DialogRecord& dialog, HWND owner, DialogRecord* ownerDialog);

void focusFirstTabStop(DialogRecord& dialog);
