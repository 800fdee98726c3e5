// Dialog stand-in on GTK 3: DialogBoxParamA builds the window from a dialog
// template of the module's own table (as Windows takes it from the module's
// resources), runs the dialog procedure with the messages Windows would send
// it, and keeps the dialog modal until EndDialog.
//
// A dialog handle points at the dialog's record and a control handle at the
// control's record; every call checks its handle against the live dialogs.
// Scroll bars move only when the procedure calls SetScrollPos, as on
// Windows; the lists and the check box change under the user's hand and
// report it with WM_COMMAND.
#include <cmath>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/posix/dialog_gtk_hooks.h"
#include "platform/posix/module_bitmaps.h"
#include "platform/posix/win32_stand_in.h"
#include "settings/dialog_template.h"

namespace {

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

std::vector<DialogRecord*> liveDialogs;
DialogShownCallback shownCallback = nullptr;
void* shownContext = nullptr;

HWND handleOf(DialogRecord* dialog) { return reinterpret_cast<HWND>(dialog); }
HWND handleOf(ControlRecord* control) { return reinterpret_cast<HWND>(control); }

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

ControlRecord* controlIn(DialogRecord* dialog, int id) {
    if (!dialog) return nullptr;
    for (int i = 0; i < dialog->controlCount; ++i) {
        if (dialog->controls[i].entry->id == id) return &dialog->controls[i];
    }
    return nullptr;
}

bool isClass(const DialogControl& entry, const char* name) {
    return g_ascii_strcasecmp(entry.className, name) == 0;
}

INT_PTR deliver(DialogRecord* dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dialog->procedure(handleOf(dialog), message, wParam, lParam);
}

void sendCommand(ControlRecord* control, WORD notification) {
    if (control->dialog->quiet > 0) return;
    deliver(control->dialog, WM_COMMAND,
            MAKEWPARAM(static_cast<WORD>(control->entry->id), notification),
            reinterpret_cast<LPARAM>(handleOf(control)));
}

void sendScroll(ControlRecord* control, int code, int position) {
    deliver(control->dialog, WM_HSCROLL,
            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
            reinterpret_cast<LPARAM>(handleOf(control)));
}

// Shows the position the procedure last set, whatever the user dragged.
// GTK's own step sizes stay unused: every step goes to the procedure.
void showScrollPosition(ControlRecord* control) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(control->widget));
    gtk_adjustment_configure(adjustment, control->position, control->minimum, control->maximum,
                             1.0, 1.0, 0.0);
}

// Dialog units to pixels, rounded as Windows rounds them.
int pixelsX(const DialogRecord& dialog, int units) {
    return static_cast<int>(std::lround(units * dialog.baseX / 4.0));
}
int pixelsY(const DialogRecord& dialog, int units) {
    return static_cast<int>(std::lround(units * dialog.baseY / 8.0));
}

// The template's font, measured as Windows measures a dialog font: the
// average width of the 52 letters, and the line height.
void measureFont(DialogRecord& dialog) {
    PangoContext* context = gtk_widget_get_pango_context(dialog.window);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, dialog.layout->fontFace);
    pango_font_description_set_size(font, dialog.layout->fontPoints * PANGO_SCALE);
    PangoLayout* text = pango_layout_new(context);
    pango_layout_set_font_description(text, font);
    pango_layout_set_text(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(text, &width, &height);
    dialog.baseX = (width / 26 + 1) / 2;
    dialog.baseY = height;
    if (dialog.baseX < 1) dialog.baseX = 6;
    if (dialog.baseY < 1) dialog.baseY = 13;
    g_object_unref(text);
    pango_font_description_free(font);
}

// Sized as the template says, and in the template's font: the theme's
// paddings would not fit controls laid out in dialog units.
GtkCssProvider* dialogStyle(const DialogRecord& dialog) {
    char* css = g_strdup_printf(
        "#pyrelume-dialog, #pyrelume-dialog * { font-family: \"%s\", sans-serif; "
        "font-size: %dpt; }\n"
        "#pyrelume-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
        "#pyrelume-dialog combobox button { padding: 0 2px 0 4px; }\n"
        "#pyrelume-dialog checkbutton { padding: 0; }\n"
        "#pyrelume-dialog checkbutton check { margin: 0 4px 0 0; min-width: 12px; "
        "min-height: 12px; }\n"
        "#pyrelume-dialog scrollbar { -GtkScrollbar-has-backward-stepper: 1; "
        "-GtkScrollbar-has-forward-stepper: 1; background-color: #e4e2de; "
        "border: 1px solid #b6b3ad; }\n"
        "#pyrelume-dialog scrollbar slider { min-width: 24px; min-height: %dpx; "
        "border-radius: 2px; margin: 0; background-color: #9a9690; }\n"
        "#pyrelume-dialog scrollbar button { min-width: %dpx; min-height: %dpx; padding: 0; "
        "border-radius: 0; }\n",
        dialog.layout->fontFace, dialog.layout->fontPoints, pixelsY(dialog, 11) - 6,
        pixelsY(dialog, 11) - 2, pixelsY(dialog, 11) - 2);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    g_free(css);
    return provider;
}

uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// A bitmap the module carries, as a picture GTK can paint: uncompressed
// 24-bit files only, the kind the module's picture controls show. Null for
// anything else, and for a file whose rows would run past its end.
cairo_surface_t* loadBitmapSurface(int id) {
    const EmbeddedBitmap* bitmap = findEmbeddedBitmap(id);
    constexpr size_t headersSize = 14 + 40;
    if (!bitmap || bitmap->size < headersSize || bitmap->bytes[0] != 'B' || bitmap->bytes[1] != 'M') {
        return nullptr;
    }
    const unsigned char* info = bitmap->bytes + 14;
    const uint32_t bitsOffset = littleEndian(bitmap->bytes + 10, 4);
    const int32_t width = static_cast<int32_t>(littleEndian(info + 4, 4));
    const int32_t height = static_cast<int32_t>(littleEndian(info + 8, 4));
    const bool bottomUp = height > 0;
    const int32_t rows = bottomUp ? height : -height;
    if (littleEndian(info + 14, 2) != 24 || littleEndian(info + 16, 4) != BI_RGB || width <= 0 ||
        rows <= 0 || width > 4096 || rows > 4096) {
        return nullptr;
    }
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (bitsOffset > bitmap->size || (bitmap->size - bitsOffset) / stride < static_cast<size_t>(rows)) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int pitch = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < rows; ++y) {
        const unsigned char* in = bitmap->bytes + bitsOffset + stride * (bottomUp ? rows - 1 - y : y);
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(pitch) * y);
        for (int32_t x = 0; x < width; ++x, in += 3) {
            out[x] = uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];  // blue, green, red in the file
        }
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
    if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
    sendCommand(static_cast<ControlRecord*>(data), STN_CLICKED);
    return TRUE;
}

// GTK's scroll requests become the notifications Windows sends. The bar
// itself moves only through SetScrollPos; a dragged thumb follows the mouse
// and is reported when it is let go.
gboolean onScrollRequest(GtkRange*, GtkScrollType type, gdouble value, gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    int code = -1;
    switch (type) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_LEFT:
    case GTK_SCROLL_STEP_UP: code = SB_LINELEFT; break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_RIGHT:
    case GTK_SCROLL_STEP_DOWN: code = SB_LINERIGHT; break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_LEFT:
    case GTK_SCROLL_PAGE_UP: code = SB_PAGELEFT; break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_RIGHT:
    case GTK_SCROLL_PAGE_DOWN: code = SB_PAGERIGHT; break;
    case GTK_SCROLL_START: code = SB_LEFT; break;
    case GTK_SCROLL_END: code = SB_RIGHT; break;
    case GTK_SCROLL_JUMP: {
        const long clamped = std::lround(CLAMP(value, control->minimum, control->maximum));
        control->tracking = true;
        control->trackPosition = static_cast<int>(clamped);
        sendScroll(control, SB_THUMBTRACK, control->trackPosition);
        return FALSE;  // the thumb follows the drag
    }
    default: return TRUE;
    }
    sendScroll(control, code, 0);
    return TRUE;
}

// The part of a bar under the pointer, as Windows divides it: the arrows at
// the ends step a line, the trough either side of the thumb a page; on the
// thumb itself, SB_THUMBTRACK.
int partUnder(ControlRecord* control, double x) {
    GtkRange* range = GTK_RANGE(control->widget);
    GdkRectangle bar;
    gtk_range_get_range_rect(range, &bar);
    int thumbStart = 0;
    int thumbEnd = 0;
    gtk_range_get_slider_range(range, &thumbStart, &thumbEnd);
    const int arrow = bar.height;  // the arrows are square
    if (x < bar.x + arrow) return SB_LINELEFT;
    if (x >= bar.x + bar.width - arrow) return SB_LINERIGHT;
    if (x < thumbStart) return SB_PAGELEFT;
    if (x >= thumbEnd) return SB_PAGERIGHT;
    return SB_THUMBTRACK;
}

constexpr guint firstRepeatMs = 400;
constexpr guint repeatMs = 50;

void stopRepeating(ControlRecord* control) {
    if (control->repeater) g_source_remove(control->repeater);
    control->repeater = 0;
}

// A held arrow keeps stepping; a held trough pages until the thumb reaches
// the pointer.
gboolean repeatStep(gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    const bool paging = control->heldCode == SB_PAGELEFT || control->heldCode == SB_PAGERIGHT;
    if (control->heldCode < 0 ||
        (paging && partUnder(control, control->pointerX) != control->heldCode)) {
        control->repeater = 0;
        return G_SOURCE_REMOVE;
    }
    sendScroll(control, control->heldCode, 0);
    if (!control->repeating) {
        control->repeating = true;
        control->repeater = g_timeout_add(repeatMs, repeatStep, control);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

gboolean onScrollPressed(GtkWidget*, GdkEventButton* event, gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    if (event->type != GDK_BUTTON_PRESS) return TRUE;  // no double clicks
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    const int part = partUnder(control, event->x);
    if (part == SB_THUMBTRACK) return FALSE;  // GTK drags the thumb
    control->heldCode = part;
    control->pointerX = event->x;
    control->repeating = false;
    sendScroll(control, part, 0);
    stopRepeating(control);
    control->repeater = g_timeout_add(firstRepeatMs, repeatStep, control);
    return TRUE;
}

gboolean onScrollMoved(GtkWidget*, GdkEventMotion* event, gpointer data) {
    static_cast<ControlRecord*>(data)->pointerX = event->x;
    return FALSE;
}

gboolean onScrollReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    const bool held = control->heldCode >= 0;
    control->heldCode = -1;
    stopRepeating(control);
    if (control->tracking) {
        control->tracking = false;
        sendScroll(control, SB_THUMBPOSITION, control->trackPosition);
        sendScroll(control, SB_ENDSCROLL, 0);
        showScrollPosition(control);
        return FALSE;
    }
    if (held) sendScroll(control, SB_ENDSCROLL, 0);
    return held;
}

// A wheel turn is a line step, as a click on an arrow would be.
gboolean onScrollWheel(GtkWidget*, GdkEventScroll* event, gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    int code = -1;
    double dx = 0.0;
    double dy = 0.0;
    if (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT) {
        code = SB_LINELEFT;
    } else if (event->direction == GDK_SCROLL_DOWN || event->direction == GDK_SCROLL_RIGHT) {
        code = SB_LINERIGHT;
    } else if (gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy)) {
        const double delta = std::fabs(dx) > std::fabs(dy) ? dx : dy;
        if (delta != 0.0) code = delta < 0.0 ? SB_LINELEFT : SB_LINERIGHT;
    }
    if (code >= 0) {
        sendScroll(control, code, 0);
        sendScroll(control, SB_ENDSCROLL, 0);
    }
    return TRUE;
}

ControlRecord* defaultButton(DialogRecord* dialog) {
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControl& entry = *dialog->controls[i].entry;
        if (isClass(entry, "BUTTON") && (entry.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return &dialog->controls[i];
        }
    }
    return nullptr;
}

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

GtkWidget* makeControl(DialogRecord& dialog, ControlRecord& control) {
    const DialogControl& entry = *control.entry;
    const int width = pixelsX(dialog, entry.width);
    const int height = pixelsY(dialog, entry.height);
    GtkWidget* widget = nullptr;
    if (isClass(entry, "BUTTON")) {
        const DWORD kind = entry.style & BS_TYPEMASK;
        const char* caption = entry.caption ? entry.caption : "";
        if (kind == BS_AUTOCHECKBOX) {
            widget = gtk_check_button_new_with_label(caption);
        } else {
            widget = gtk_button_new_with_label(caption);
            if (kind == BS_DEFPUSHBUTTON) gtk_widget_set_can_default(widget, TRUE);
        }
        gtk_widget_set_size_request(widget, width, height);
        g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), &control);
    } else if (isClass(entry, "SCROLLBAR")) {
        control.minimum = 0;
        control.maximum = 100;
        control.heldCode = -1;
        widget = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, nullptr);
        gtk_widget_set_size_request(widget, width, height);
        gtk_widget_add_events(widget, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
        g_signal_connect(widget, "change-value", G_CALLBACK(onScrollRequest), &control);
        g_signal_connect(widget, "button-press-event", G_CALLBACK(onScrollPressed), &control);
        g_signal_connect(widget, "motion-notify-event", G_CALLBACK(onScrollMoved), &control);
        g_signal_connect(widget, "button-release-event", G_CALLBACK(onScrollReleased), &control);
        g_signal_connect(widget, "scroll-event", G_CALLBACK(onScrollWheel), &control);
        control.widget = widget;
        showScrollPosition(&control);
    } else if (isClass(entry, "COMBOBOX")) {
        // The template's height is the open list's; the closed box is one line.
        widget = gtk_combo_box_text_new();
        gtk_widget_set_size_request(widget, width, -1);
        g_signal_connect(widget, "changed", G_CALLBACK(onListChanged), &control);
    } else if ((entry.style & SS_TYPEMASK) == SS_BITMAP) {
        GtkWidget* picture = gtk_drawing_area_new();
        if (cairo_surface_t* surface = loadBitmapSurface(entry.bitmapId)) {
            gtk_widget_set_size_request(picture, cairo_image_surface_get_width(surface),
                                        cairo_image_surface_get_height(surface));
            g_signal_connect_data(picture, "draw", G_CALLBACK(drawBitmap), surface,
                                  releaseSurface, GConnectFlags(0));
        }
        gtk_widget_show(picture);
        widget = gtk_event_box_new();
        gtk_container_add(GTK_CONTAINER(widget), picture);
        if (entry.style & SS_NOTIFY) {
            g_signal_connect(widget, "button-release-event", G_CALLBACK(onPictureReleased),
                             &control);
        }
    } else {
        widget = gtk_label_new(entry.caption ? entry.caption : "");
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
        gtk_widget_set_size_request(widget, width, height);
    }
    // A list takes the focus through a button inside it; only what is no
    // tab stop is kept from it.
    if (!(entry.style & WS_TABSTOP)) gtk_widget_set_can_focus(widget, FALSE);
    gtk_widget_set_visible(widget, (entry.style & WS_VISIBLE) != 0);
    return widget;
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

// Builds the window and its controls; nothing is shown yet.
void buildDialog(DialogRecord& dialog) {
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
        control.widget = makeControl(dialog, control);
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
GdkWindow* placeOverOwner(DialogRecord& dialog, HWND owner) {
    if (!owner) return nullptr;
    if (DialogRecord* ownerDialog = dialogFor(owner)) {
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

gboolean announceShown(gpointer data) {
    DialogRecord* dialog = static_cast<DialogRecord*>(data);
    DialogShownCallback callback = shownCallback;
    void* context = shownContext;
    shownCallback = nullptr;
    shownContext = nullptr;
    if (callback) callback(handleOf(dialog), context);
    return G_SOURCE_REMOVE;
}

}  // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
    // The module's own templates are the only resources here; the host
    // names them with a null instance.
    const uintptr_t name = reinterpret_cast<uintptr_t>(templateName);
    if (instance || !procedure || name == 0 || name > 0xFFFF) return -1;
    const DialogTemplate* layout = findDialogTemplate(static_cast<int>(name));
    if (!layout || !displayReady()) return -1;

    DialogRecord dialog = {};
    dialog.layout = layout;
    dialog.procedure = procedure;
    dialog.controlCount = layout->controlCount;
    dialog.controls.reset(new ControlRecord[static_cast<size_t>(layout->controlCount)]());
    liveDialogs.push_back(&dialog);

    GtkCssProvider* style = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    buildDialog(dialog);
    style = dialogStyle(dialog);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GdkWindow* ownerWindow = placeOverOwner(dialog, owner);

    ++dialog.quiet;
    const INT_PTR focusDefault = deliver(&dialog, WM_INITDIALOG, 0, initParam);
    --dialog.quiet;
    if (!dialog.ended) {
        if (ControlRecord* button = defaultButton(&dialog)) {
            gtk_window_set_default(GTK_WINDOW(dialog.window), button->widget);
        }
        if (focusDefault) focusFirstTabStop(dialog);
        gtk_widget_show(dialog.window);
        if (layout->style & DS_SETFOREGROUND) gtk_window_present(GTK_WINDOW(dialog.window));
        if (shownCallback) g_idle_add(announceShown, &dialog);
        while (!dialog.ended) gtk_main_iteration();
    }

    g_idle_remove_by_data(&dialog);
    for (int i = 0; i < dialog.controlCount; ++i) stopRepeating(&dialog.controls[i]);
    gtk_widget_destroy(dialog.window);
    if (ownerWindow) g_object_unref(ownerWindow);
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(style));
    g_object_unref(style);
    // Let the window leave the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration();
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
        return control->itemCount++;
    }
    case CB_SETCURSEL: {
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
    control->position = CLAMP(control->position, minimum, maximum);
    showScrollPosition(control);
    return TRUE;
}

int SetScrollPos(HWND handle, int bar, int position, BOOL) {
    ControlRecord* control = controlFor(handle);
    if (!control || bar != SB_CTL || !isClass(*control->entry, "SCROLLBAR")) return 0;
    const int previous = control->position;
    control->position = CLAMP(position, control->minimum, control->maximum);
    showScrollPosition(control);
    return previous;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    if (!control || !GTK_IS_TOGGLE_BUTTON(control->widget)) return FALSE;
    ++control->dialog->quiet;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control->widget), check == BST_CHECKED);
    --control->dialog->quiet;
    return TRUE;
}

bool dialogEnded(HWND dialog) {
    DialogRecord* record = dialogFor(dialog);
    return record && record->ended;
}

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
