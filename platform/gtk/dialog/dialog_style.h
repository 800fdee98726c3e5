// A dialog's measures and look on GTK: dialog units in pixels, as Windows
// reckons them from the template's font, and the style that keeps the
// theme's paddings out of controls laid out in those units.
#pragma once
#include <gtk/gtk.h>

#include "platform/gtk/dialog/dialog_records.h"

// Sets the dialog's base units from its template's font.
void measureFont(DialogRecord& dialog);

// Dialog units to pixels, rounded as Windows rounds them.
int pixelsX(const DialogRecord& dialog, int units);
int pixelsY(const DialogRecord& dialog, int units);

// The caller owns the provider.
GtkCssProvider* dialogStyle(const DialogRecord& dialog);
