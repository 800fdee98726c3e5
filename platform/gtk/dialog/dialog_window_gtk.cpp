// The dialog's GTK window: its controls laid out from the template, Enter,
// Escape and the close box as Windows turns them into commands, and its
// place over the owner's window.
#include "platform/gtk/dialog/dialog_window_gtk.h"

#include <cstdint>
#include <dlfcn.h>

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include "platform/gtk/dialog/control_widgets_gtk.h"
#include "platform/gtk/dialog/dialog_style.h"

namespace {

ControlRecord* controlShowing(DialogRecord* dialog, GtkWidget* widget) {
    for (int i = 0; widget && i < dialog->controlCount; ++i) {
        if (dialog->controls[i].widget == widget) return &dialog->controls[i];
    }
    return nullptr;
}

bool isPushButton(const ControlRecord* control) {
    if (!control || !isClass(*control->entry, "BUTTON")) return false;
    const DWORD kind = control->entry->style & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

void sendButtonCommand(DialogRecord* dialog, int id) {
    ControlRecord* button = controlIn(dialog, id);
    deliver(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
            reinterpret_cast<LPARAM>(button ? handleOf(button) : nullptr));
}

// Enter presses the focused push button, or else the default one; Escape
// is Cancel. Both reach the procedure at once as WM_COMMAND, as on Windows.
gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
    DialogRecord* dialog = static_cast<DialogRecord*>(data);
    if (event->keyval == GDK_KEY_Escape) {
        sendButtonCommand(dialog, IDCANCEL);
        return TRUE;
    }
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
        event->keyval == GDK_KEY_ISO_Enter) {
        ControlRecord* focus = controlShowing(dialog, gtk_window_get_focus(GTK_WINDOW(window)));
        if (!isPushButton(focus)) focus = defaultButton(dialog);
        sendButtonCommand(dialog, focus ? focus->entry->id : IDOK);
        return TRUE;
    }
    return FALSE;
}

// The close box is Cancel; the window stays until EndDialog.
gboolean onCloseBox(GtkWidget*, GdkEvent*, gpointer data) {
    sendButtonCommand(static_cast<DialogRecord*>(data), IDCANCEL);
    return TRUE;
}

}  // namespace

ControlRecord* defaultButton(DialogRecord* dialog) {
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControl& entry = *dialog->controls[i].entry;
        if (isClass(entry, "BUTTON") && (entry.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return &dialog->controls[i];
        }
    }
    return nullptr;
}

bool displayReady() {
    static bool pinned = false;
    // The host owns the process's locale; GTK must not change it. A window
    // type already known means GTK was started before, perhaps by an earlier
    // load of this module.
    if (g_type_from_name("GtkWindow") == 0) gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // GTK cannot be unloaded and loaded again; keep it when the module goes.
    if (!pinned) pinned = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    return true;
}

void buildDialog(DialogRecord& dialog, const DialogResources& resources) {
    const DialogTemplate& layout = *dialog.layout;
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    gtk_widget_set_name(dialog.window, "pyrelume-dialog");
    gtk_window_set_title(window, layout.caption ? layout.caption : "");
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_deletable(window, (layout.style & WS_SYSMENU) != 0);
    if (layout.style & DS_CENTER) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    measureFont(dialog);

    GtkWidget* area = gtk_fixed_new();
    gtk_widget_set_size_request(area, pixelsX(dialog, layout.width), pixelsY(dialog, layout.height));
    gtk_container_add(GTK_CONTAINER(dialog.window), area);
    GList* tabOrder = nullptr;
    for (int i = 0; i < dialog.controlCount; ++i) {
        ControlRecord& control = dialog.controls[i];
        control.dialog = &dialog;
        control.entry = &layout.controls[i];
        control.widget = makeControl(dialog, control, resources);
        gtk_fixed_put(GTK_FIXED(area), control.widget, pixelsX(dialog, control.entry->x),
                      pixelsY(dialog, control.entry->y));
        if (control.entry->style & WS_TABSTOP) tabOrder = g_list_append(tabOrder, control.widget);
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(area), tabOrder);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(tabOrder);
    gtk_widget_show(area);

    g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(onKey), &dialog);
    g_signal_connect(dialog.window, "delete-event", G_CALLBACK(onCloseBox), &dialog);
}

// The owner's window stays under the dialog; the owner is one of our
// dialogs or an X window.
GdkWindow* placeOverOwner(DialogRecord& dialog, HWND owner, DialogRecord* ownerDialog) {
    if (!owner) return nullptr;
    if (ownerDialog) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog.window), GTK_WINDOW(ownerDialog->window));
        return nullptr;
    }
    const uintptr_t id = reinterpret_cast<uintptr_t>(owner);
    GdkDisplay* display = gtk_widget_get_display(dialog.window);
    if (id > 0xFFFFFFFFu || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
    if (foreign) {
        gtk_widget_realize(dialog.window);
        gdk_window_set_transient_for(gtk_widget_get_window(dialog.window), foreign);
    }
    return foreign;
}

void focusFirstTabStop(DialogRecord& dialog) {
    for (int i = 0; i < dialog.controlCount; ++i) {
        ControlRecord& control = dialog.controls[i];
        if ((control.entry->style & WS_TABSTOP) && gtk_widget_get_visible(control.widget)) {
            gtk_widget_grab_focus(control.widget);
            return;
        }
    }
}
