// The GTK widget for one control of a dialog template, wired so that the
// user's clicks and picks reach the dialog procedure as Windows sends them.
#pragma once
#include "platform/gtk/dialog/dialog_records.h"
#include "platform/dialog_resources.h"

// The widget, sized from the template in the dialog's units, not yet placed;
// a picture control shows its bitmap from `resources`, or nothing.
GtkWidget* makeControl(DialogRecord& dialog, ControlRecord& control, const DialogResources& resources);
