// The GTK widget for each kind of template control, and the signals by which
// a button, a list or a picture tells the dialog procedure what the user did
// (WM_COMMAND, as Windows sends it). Scroll bars are scroll_bar_gtk's.
#include "platform/gtk/dialog/control_widgets_gtk.h"

#include <cstdint>
#include <cstring>

#include "platform/gtk/dialog/dialog_style.h"
#include "platform/gtk/dialog/scroll_bar_gtk.h"

namespace {

// Packs the control's id into the low word and the notification into the high word, with the
// control's handle in lParam. GTK emits the same signals for changes made by code as for the
// user's, so nothing is sent while quiet is raised; otherwise the procedure would be told of its
// own changes.
void sendCommand(ControlRecord* control, WORD notification) {
    if (control->dialog->quiet > 0) return;
    deliver(control->dialog, WM_COMMAND,
            MAKEWPARAM(static_cast<WORD>(control->entry->id), notification),
            reinterpret_cast<LPARAM>(handleOf(control)));
}

// A bitmap the module lent, as a picture GTK can paint; null for none.
cairo_surface_t* bitmapSurface(const ModuleBitmap* bitmap) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap->width, bitmap->height);
    // Cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int pitch = cairo_image_surface_get_stride(surface);
    const size_t rowBytes = static_cast<size_t>(bitmap->width) * sizeof(uint32_t);
    for (int y = 0; y < bitmap->height; ++y) {
        // Copied row by row because cairo chooses the stride. RGB24 keeps each pixel as a native
        // 32-bit word with red, green and blue in the low 24 bits, just as ModuleBitmap does, so
        // nothing is converted.
        std::memcpy(pixels + static_cast<size_t>(pitch) * y,
                    bitmap->pixels + static_cast<size_t>(bitmap->width) * y, rowBytes);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// A picture control shows its bitmap at the bitmap's own pixel size.
gboolean drawBitmap(GtkWidget*, cairo_t* cr, gpointer data) {
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(data), 0, 0);
    cairo_paint(cr);
    return FALSE;
}

// Runs when the draw handler is disconnected, at the latest when its widget is destroyed, so the
// surface lives as long as it can be painted.
void releaseSurface(gpointer surface, GClosure*) {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(surface));
}

void onClicked(GtkButton*, gpointer data) {
    sendCommand(static_cast<ControlRecord*>(data), BN_CLICKED);
}

void onListChanged(GtkComboBox*, gpointer data) {
    sendCommand(static_cast<ControlRecord*>(data), CBN_SELCHANGE);
}

gboolean onPictureReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
    // Other mouse buttons are left to GTK; only the primary one counts as a click.
    if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
    sendCommand(static_cast<ControlRecord*>(data), STN_CLICKED);
    return TRUE;
}

GtkWidget* makeButton(ControlRecord& control, int width, int height) {
    const DialogControl& entry = *control.entry;
    // Button types are numbers within the masked bits, not separate flags, so they are compared
    // after masking. Any type but BS_AUTOCHECKBOX becomes a push button.
    const DWORD kind = entry.style & BS_TYPEMASK;
    const char* caption = entry.caption ? entry.caption : "";
    GtkWidget* widget = nullptr;
    if (kind == BS_AUTOCHECKBOX) {
        widget = gtk_check_button_new_with_label(caption);
    } else {
        widget = gtk_button_new_with_label(caption);
        // GTK takes a widget as the window's default only if it can be one; DialogBoxParamA sets
        // the default later.
        if (kind == BS_DEFPUSHBUTTON) gtk_widget_set_can_default(widget, TRUE);
    }
    gtk_widget_set_size_request(widget, width, height);
    g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), &control);
    return widget;
}

// The template's height is the open list's; the closed box is one line.
GtkWidget* makeList(ControlRecord& control, int width) {
    GtkWidget* widget = gtk_combo_box_text_new();
    gtk_widget_set_size_request(widget, width, -1);
    // This signal also fires when CB_SETCURSEL changes the selection, which is why that case
    // raises quiet.
    g_signal_connect(widget, "changed", G_CALLBACK(onListChanged), &control);
    return widget;
}

GtkWidget* makePicture(ControlRecord& control, const ModuleBitmap* bitmap) {
    GtkWidget* picture = gtk_drawing_area_new();
    if (cairo_surface_t* surface = bitmapSurface(bitmap)) {
        gtk_widget_set_size_request(picture, cairo_image_surface_get_width(surface),
                                    cairo_image_surface_get_height(surface));
        // The handler takes over the only reference to the surface. Without a bitmap there is no
        // handler and no size request, and the control stays blank.
        g_signal_connect_data(picture, "draw", G_CALLBACK(drawBitmap), surface, releaseSurface,
                              GConnectFlags(0));
    }
    // makeControl sets the visibility of the outer event box alone, so the picture inside has to
    // be shown here.
    gtk_widget_show(picture);
    GtkWidget* widget = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(widget), picture);
    // As on Windows, a static control reports clicks only when its style has SS_NOTIFY.
    if (control.entry->style & SS_NOTIFY) {
        g_signal_connect(widget, "button-release-event", G_CALLBACK(onPictureReleased), &control);
    }
    return widget;
}

GtkWidget* makeLabel(const DialogControl& entry, int width, int height) {
    GtkWidget* widget = gtk_label_new(entry.caption ? entry.caption : "");
    // GTK centres a label in its space; a static text starts at the top left.
    gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
    gtk_widget_set_size_request(widget, width, height);
    return widget;
}

}  // namespace

// The dialog's base sizes and the control's entry and dialog must be set before this call. The
// signal handlers keep the address of `control`, so the record must not move while the widget
// lives. The widget is only returned, not stored in the record.
GtkWidget* makeControl(DialogRecord& dialog, ControlRecord& control, const DialogResources& resources) {
    const DialogControl& entry = *control.entry;
    const int width = pixelsX(dialog, entry.width);
    const int height = pixelsY(dialog, entry.height);
    GtkWidget* widget = nullptr;
    if (isClass(entry, "BUTTON")) {
        widget = makeButton(control, width, height);
    } else if (isClass(entry, "SCROLLBAR")) {
        widget = makeScrollBar(control, width, height);
    } else if (isClass(entry, "COMBOBOX")) {
        // The low style bits mean something else in each class, so the static type below is read
        // only once the other classes are ruled out.
        widget = makeList(control, width);
    } else if ((entry.style & SS_TYPEMASK) == SS_BITMAP) {
        widget = makePicture(control, resources.findBitmap ? resources.findBitmap(entry.bitmapId) : nullptr);
    } else {
        widget = makeLabel(entry, width, height);
    }
    // A list takes the focus through a button inside it; only what is no
    // tab stop is kept from it.
    if (!(entry.style & WS_TABSTOP)) gtk_widget_set_can_focus(widget, FALSE);
    gtk_widget_set_visible(widget, (entry.style & WS_VISIBLE) != 0);
    return widget;
}
