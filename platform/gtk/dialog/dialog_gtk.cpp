// Dialog stand-in on GTK 3: DialogBoxParamA builds the window from a dialog
// template the module lent (as Windows takes it from the module's
// resources), runs the dialog procedure with the messages Windows would send
// it, and keeps the dialog modal until EndDialog.
//
// Every call checks its handle against the live dialogs. Scroll bars
// (scroll_bar_gtk.cpp) move only when the procedure calls SetScrollPos, as
// on Windows; the lists and the check box change under the user's hand and
// report it with WM_COMMAND.
//
// The window and its controls are dialog_window_gtk's and
// control_widgets_gtk's; this file keeps the live dialogs and answers the
// Win32 calls on them.
#include <cstdint>
#include <vector>

#include <gtk/gtk.h>

#include "platform/gtk/dialog/dialog_hooks.h"
#include "platform/gtk/dialog/dialog_records.h"
#include "platform/dialog_resources.h"
#include "platform/gtk/dialog/dialog_style.h"
#include "platform/gtk/dialog/dialog_window_gtk.h"
#include "platform/gtk/dialog/scroll_bar_gtk.h"
#include "platform/posix/win32_stand_in.h"

namespace {

// Both functions are null until setDialogResources is called, and DialogBoxParamA then returns -1.
DialogResources lent = {};
// Points at records on the stack of running DialogBoxParamA calls, several when dialogs are
// nested. Each call takes its own record out before it returns.
std::vector<DialogRecord*> liveDialogs;
DialogShownCallback shownCallback = nullptr;
void* shownContext = nullptr;

// Compares the handle with known records and never dereferences it, so a stale or foreign handle
// gives null.
DialogRecord* dialogFor(HWND handle) {
    for (DialogRecord* dialog : liveDialogs) {
        if (handleOf(dialog) == handle) return dialog;
    }
    return nullptr;
}

ControlRecord* controlFor(HWND handle) {
    for (DialogRecord* dialog : liveDialogs) {
        for (int i = 0; i < dialog->controlCount; ++i) {
            if (handleOf(&dialog->controls[i]) == handle) return &dialog->controls[i];
        }
    }
    return nullptr;
}

gboolean announceShown(gpointer data) {
    DialogRecord* dialog = static_cast<DialogRecord*>(data);
    DialogShownCallback callback = shownCallback;
    void* context = shownContext;
    // The slot is emptied before the call, so the callback can register another one for a dialog
    // it opens itself.
    shownCallback = nullptr;
    shownContext = nullptr;
    if (callback) callback(handleOf(dialog), context);
    return G_SOURCE_REMOVE;
}

}  // namespace

// Builds the window, sends WM_INITDIALOG, then runs GTK events here until EndDialog marks the
// record, so the caller waits as it does on Windows. Returns -1 when no dialog can be made,
// otherwise the result given to EndDialog.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
    // The module's own templates are the only resources here; the host
    // names them with a null instance.
    const uintptr_t name = reinterpret_cast<uintptr_t>(templateName);
    // A resource id travels as a small number in the pointer: 101 asks for template 101. A value
    // above 0xFFFF would be a real string, and names are not supported.
    if (instance || !procedure || name == 0 || name > 0xFFFF) return -1;
    const DialogTemplate* layout = lent.findTemplate ? lent.findTemplate(static_cast<int>(name)) : nullptr;
    if (!layout || !displayReady()) return -1;

    DialogRecord dialog = {};
    dialog.layout = layout;
    dialog.procedure = procedure;
    dialog.controlCount = layout->controlCount;
    dialog.controls.reset(new ControlRecord[static_cast<size_t>(layout->controlCount)]());
    // Listed before the window is built, so that calls made during WM_INITDIALOG find the dialog
    // and its controls by handle.
    liveDialogs.push_back(&dialog);

    GtkCssProvider* style = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    buildDialog(dialog, lent);
    // Must follow buildDialog: the style is computed from baseY, which is still zero before it.
    style = dialogStyle(dialog);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GdkWindow* ownerWindow = placeOverOwner(dialog, owner, dialogFor(owner));

    // Whatever the procedure changes while it sets up sends no WM_COMMAND. quiet is a count, not a
    // flag: a CB_SETCURSEL in here takes it from 1 to 2 and back to 1, and the dialog stays quiet.
    ++dialog.quiet;
    const INT_PTR focusDefault = deliver(&dialog, WM_INITDIALOG, 0, initParam);
    --dialog.quiet;
    // A procedure may call EndDialog during WM_INITDIALOG; the window is then never shown.
    if (!dialog.ended) {
        if (ControlRecord* button = defaultButton(&dialog)) {
            gtk_window_set_default(GTK_WINDOW(dialog.window), button->widget);
        }
        // A nonzero answer to WM_INITDIALOG asks for the default focus; zero means the procedure
        // has chosen it.
        if (focusDefault) focusFirstTabStop(dialog);
        gtk_widget_show(dialog.window);
        if (layout->style & DS_SETFOREGROUND) gtk_window_present(GTK_WINDOW(dialog.window));
        if (shownCallback) g_idle_add(announceShown, &dialog);
        while (!dialog.ended) gtk_main_iteration();
    }

    // The announcement may still be queued if the dialog ended early. Its data is this stack
    // record, so it must not run after the return.
    g_idle_remove_by_data(&dialog);
    for (int i = 0; i < dialog.controlCount; ++i) stopRepeating(&dialog.controls[i]);
    gtk_widget_destroy(dialog.window);
    if (ownerWindow) g_object_unref(ownerWindow);
    // The provider was added for the whole screen, so destroying the window does not remove it.
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(style));
    g_object_unref(style);
    // Let the window leave the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration();
    // The record stays listed through the event loop above, so a handler that runs there still
    // finds its dialog.
    for (auto it = liveDialogs.begin(); it != liveDialogs.end(); ++it) {
        if (*it == &dialog) {
            liveDialogs.erase(it);
            break;
        }
    }
    return dialog.result;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
    DialogRecord* dialog = dialogFor(handle);
    if (!dialog) return FALSE;
    // Only marks the dialog. The window and its handles stay valid until the procedure returns to
    // the loop in DialogBoxParamA, and a second call replaces the result.
    dialog->ended = true;
    dialog->result = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    return control ? handleOf(control) : nullptr;
}

int GetDlgCtrlID(HWND handle) {
    ControlRecord* control = controlFor(handle);
    return control ? control->entry->id : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    if (!control || !isClass(*control->entry, "COMBOBOX")) return 0;
    GtkComboBox* list = GTK_COMBO_BOX(control->widget);
    switch (message) {
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!text) return CB_ERR;
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(list), text);
        // Returns the new item's index, 0 for the first string; itemCount then holds the total
        // that CB_SETCURSEL checks against.
        return control->itemCount++;
    }
    case CB_SETCURSEL: {
        // Read as signed so that -1 clears the selection. With 3 items, 0 to 2 select; 3 also
        // clears it and returns CB_ERR.
        const intptr_t item = static_cast<intptr_t>(wParam);
        const bool inRange = item >= 0 && item < control->itemCount;
        ++control->dialog->quiet;
        gtk_combo_box_set_active(list, inRange ? static_cast<gint>(item) : -1);
        --control->dialog->quiet;
        return inRange ? item : CB_ERR;
    }
    case CB_GETCURSEL: {
        const gint item = gtk_combo_box_get_active(list);
        return item >= 0 ? item : CB_ERR;
    }
    default: return 0;
    }
}

BOOL SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL) {
    ControlRecord* control = controlFor(handle);
    if (!control || bar != SB_CTL || !isClass(*control->entry, "SCROLLBAR")) return FALSE;
    if (minimum > maximum) return FALSE;
    control->minimum = minimum;
    control->maximum = maximum;
    // A narrower range pulls the position in: 80 becomes 50 when the range turns to 0 to 50.
    control->position = CLAMP(control->position, minimum, maximum);
    showScrollPosition(control);
    return TRUE;
}

int SetScrollPos(HWND handle, int bar, int position, BOOL) {
    ControlRecord* control = controlFor(handle);
    if (!control || bar != SB_CTL || !isClass(*control->entry, "SCROLLBAR")) return 0;
    const int previous = control->position;
    // Clamped to the range in force, so the range should be set first. With 0 to 10, a request for
    // 15 stores 10.
    control->position = CLAMP(position, control->minimum, control->maximum);
    showScrollPosition(control);
    return previous;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    // Of the widgets makeControl builds for buttons, only the check box is a toggle button; a push
    // button gives FALSE.
    if (!control || !GTK_IS_TOGGLE_BUTTON(control->widget)) return FALSE;
    ++control->dialog->quiet;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control->widget), check == BST_CHECKED);
    --control->dialog->quiet;
    return TRUE;
}

// Copies the two function pointers; the functions must stay callable for as long as dialogs are
// opened.
void setDialogResources(const DialogResources& resources) { lent = resources; }

bool dialogEnded(HWND dialog) {
    DialogRecord* record = dialogFor(dialog);
    return record && record->ended;
}

// There is one slot: a second call before the announcement replaces the first, and a null callback
// cancels it.
void dialogWhenShown(DialogShownCallback callback, void* context) {
    shownCallback = callback;
    shownContext = context;
}

GtkWidget* dialogWindowWidget(HWND dialog) {
    DialogRecord* record = dialogFor(dialog);
    return record ? record->window : nullptr;
}

GtkWidget* dialogControlWidget(HWND dialog, int id) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    return control ? control->widget : nullptr;
}
