/*
 * Plays a user's actions on a shown dialog and reads back what its widgets display. Each function
 * looks its widgets up afresh through the dialog hooks, so no state is kept between calls. Sent
 * messages call the dialog procedure directly and return its result. Clicks and picks use GTK's
 * widget calls, while keys and the close box become hand-made GDK events dispatched at once by
 * gtk_main_do_event.
 */
#include "tests/support/gtk_dialog_driver.h"

#include <cmath>

#include <gtk/gtk.h>

#include "platform/gtk/dialog/dialog_hooks.h"

namespace {

// The event needs its own reference on the GDK window, because gdk_event_free drops one. The
// widget must already be realized to have a window, and the caller frees the event.
GdkEvent* eventFor(GtkWidget* window, GdkEventType type) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    return event;
}

void closeBoxClicked(HWND dialog) {
    GtkWidget* window = dialogWindowWidget(dialog);
    if (!window) return;
    GdkEvent* event = eventFor(window, GDK_DELETE);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A missing control gives -2, since GTK's own -1 means that no entry is selected.
int comboSelection(HWND dialog, int id) {
    GtkWidget* widget = dialogControlWidget(dialog, id);
    return widget ? gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) : -2;
}

// The range holds a double, so rounding matters: 19.9999 reads as 20, where a plain cast would
// give 19.
int thumbPosition(HWND dialog, int id) {
    GtkWidget* widget = dialogControlWidget(dialog, id);
    if (!widget) return -1;
    return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(widget))));
}

int checkState(HWND dialog, int id) {
    GtkWidget* widget = dialogControlWidget(dialog, id);
    if (!widget) return -1;
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0;
}

}  // namespace

void pressDialogKey(HWND dialog, unsigned keyval) {
    GtkWidget* window = dialogWindowWidget(dialog);
    if (!window) return;
    GdkEvent* event = eventFor(window, GDK_KEY_PRESS);
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    GdkDisplay* display = gtk_widget_get_display(window);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // GTK's key bindings translate the hardware keycode, not just the key value. Several keys may
    // produce one value; the first is taken.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                          &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

int focusedControl(HWND dialog) {
    GtkWidget* window = dialogWindowWidget(dialog);
    GtkWidget* focus = window ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
    for (const DialogControl* control = settingsDialogTemplate.controls;
         focus && control < settingsDialogTemplate.controls + settingsDialogTemplate.controlCount;
         ++control) {
        // Focus may sit on a child inside a composite widget, such as a combo box's inner button,
        // so descendants count as the control.
        GtkWidget* widget = dialogControlWidget(dialog, control->id);
        if (widget && (widget == focus || gtk_widget_is_ancestor(focus, widget))) return control->id;
    }
    return 0;
}

int applyDialogAction(HWND dialog, DLGPROC procedure, const DialogAction& action) {
    GtkWidget* widget = dialogControlWidget(dialog, action.control);
    switch (action.kind) {
    // The scroll code goes in the low word and the thumb position in the high one; a command has
    // the control id low and the notification code high.
    case sendScroll:
        return static_cast<int>(procedure(
            dialog, WM_HSCROLL,
            MAKEWPARAM(static_cast<WORD>(action.code), static_cast<WORD>(action.position)),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, action.control))));
    case sendCommand:
        return static_cast<int>(procedure(
            dialog, WM_COMMAND,
            MAKEWPARAM(static_cast<WORD>(action.control), static_cast<WORD>(action.code)),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, action.control))));
    case click:
        if (widget && GTK_IS_BUTTON(widget)) gtk_button_clicked(GTK_BUTTON(widget));
        break;
    case pick:
        if (widget && GTK_IS_COMBO_BOX(widget)) {
            gtk_combo_box_set_active(GTK_COMBO_BOX(widget), action.position);
        }
        break;
    case pressEnter: pressDialogKey(dialog, GDK_KEY_Return); break;
    case pressEscape: pressDialogKey(dialog, GDK_KEY_Escape); break;
    case closeBox: closeBoxClicked(dialog); break;
    case noAction: break;
    }
    return resultNotChecked;
}

// The values fill DialogView by position, so their order must match its fields.
DialogView readDialogView(HWND dialog) {
    return {comboSelection(dialog, fireResListId),  comboSelection(dialog, coloursListId),
            comboSelection(dialog, burnStyleListId), thumbPosition(dialog, burnDelayBarId),
            thumbPosition(dialog, burnSpeedBarId),   checkState(dialog, limitFpsCheckId)};
}

// Blocks until the window is mapped, so the dialog must be shown; pending events are then drained
// so that layout settles before measuring.
bool writeDialogPicture(HWND dialog, const std::string& path) {
    GtkWidget* window = dialogWindowWidget(dialog);
    if (!window) return false;
    while (!gtk_widget_get_mapped(window)) gtk_main_iteration();
    while (gtk_events_pending()) gtk_main_iteration();
    const int width = gtk_widget_get_allocated_width(window);
    const int height = gtk_widget_get_allocated_height(window);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
