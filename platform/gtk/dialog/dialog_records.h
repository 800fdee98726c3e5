// The records behind the GTK dialog layer's handles, shared by its files: a
// dialog handle points at the dialog's record and a control handle at the
// control's record.
#pragma once
#include <memory>

#include <gtk/gtk.h>

#include "platform/dialog_layout.h"
#include "platform/posix/win32_stand_in.h"

struct DialogRecord;

struct ControlRecord {
    DialogRecord* dialog;
    const DialogControl* entry;
    GtkWidget* widget;
    int itemCount;  // lists
    int minimum;    // scroll bars: range and position as the procedure set them
    int maximum;
    int position;
    bool tracking;  // the thumb is being dragged to trackPosition
    int trackPosition;
    int heldCode;   // the step an arrow or the trough repeats while held; -1: none
    double pointerX;
    guint repeater;
    bool repeating;  // past the first, longer wait
};

struct DialogRecord {
    const DialogTemplate* layout;
    DLGPROC procedure;
    GtkWidget* window;
    std::unique_ptr<ControlRecord[]> controls;
    int controlCount;
    int baseX;  // the font's average character width and height in pixels
    int baseY;
    int quiet;  // >0 while the platform itself changes a control
    bool ended;
    INT_PTR result;
};

inline HWND handleOf(DialogRecord* dialog) { return reinterpret_cast<HWND>(dialog); }
inline HWND handleOf(ControlRecord* control) { return reinterpret_cast<HWND>(control); }

inline INT_PTR deliver(DialogRecord* dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dialog->procedure(handleOf(dialog), message, wParam, lParam);
}

inline bool isClass(const DialogControl& entry, const char* name) {
    return g_ascii_strcasecmp(entry.className, name) == 0;
}

// The dialog's control with this id, or null (also for a null dialog).
inline ControlRecord* controlIn(DialogRecord* dialog, int id) {
    if (!dialog) return nullptr;
    for (int i = 0; i < dialog->controlCount; ++i) {
        if (dialog->controls[i].entry->id == id) return &dialog->controls[i];
    }
    return nullptr;
}
