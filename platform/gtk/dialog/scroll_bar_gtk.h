// Windows scroll bars on GTK ones: GTK's scroll requests, clicks, held
// buttons and wheel turns become the WM_HSCROLL notifications Windows
// sends, and the bar moves only when the procedure sets its position.
#pragma once
#include "platform/gtk/dialog/dialog_records.h"

// The bar's widget for a SCROLLBAR control, sized in pixels.
GtkWidget* makeScrollBar(ControlRecord& control, int width, int height);

// Shows the position the procedure last set, whatever the user dragged.
void showScrollPosition(ControlRecord* control);

// Ends a held arrow's or trough's repeating.
void stopRepeating(ControlRecord* control);
