// What tests may do with the dialogs the GTK stand-in shows: act once a
// dialog is up, and reach its widgets to drive and read them.
#pragma once
#include "platform/posix/win32_stand_in.h"

typedef struct _GtkWidget GtkWidget;

typedef void (*DialogShownCallback)(HWND dialog, void* context);

// Calls `callback` once, from the dialog's own loop, when the next dialog
// has been shown. The callback may end the dialog.
void dialogWhenShown(DialogShownCallback callback, void* context);

// EndDialog has been called on this live dialog.
bool dialogEnded(HWND dialog);

// The window of a live dialog, or one of its controls (the event box around
// a picture); null for an unknown handle or id.
GtkWidget* dialogWindowWidget(HWND dialog);
GtkWidget* dialogControlWidget(HWND dialog, int id);
