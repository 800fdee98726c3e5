// Dialog stand-in on GTK 3: DialogBoxParamA builds the window from a dialog
// template the module lent (as Windows takes it from the module's
// resources), runs the dialog procedure with the messages Windows would send
// it, and keeps the dialog modal until EndDialog.
//
// Every call checks its handle against the live dialogs. Scroll bars
// (scroll_bar_gtk.cpp) move only when the procedure calls SetScrollPos, as
// on Windows; the lists and the check box change under the user's hand and
// report it with WM_COMMAND.
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/posix/dialog/dialog_hooks.h"
#include "platform/posix/dialog/dialog_records.h"
#include "platform/posix/dialog/dialog_resources.h"
#include "platform/posix/dialog/dialog_style.h"
#include "platform/posix/dialog/scroll_bar_gtk.h"
#include "platform/posix/win32_stand_in.h"

namespace {

// Both function pointers are null until setDialogResources is called, so each use tests its
// pointer first.
DialogResources lent = {};
// Each record lives on the stack of its DialogBoxParamA call, so a pointer stays here only while
// that call runs. A dialog opened from another dialog's procedure adds a second entry.
std::vector<DialogRecord*> liveDialogs;
// A single slot for one callback; announceShown empties it when it takes the callback.
DialogShownCallback shownCallback = nullptr;
void* shownContext = nullptr;

// Compares addresses and never reads through the handle, so a stale or foreign handle gives null
// instead of a bad access.
DialogRecord* dialogFor(HWND handle) {
    for (DialogRecord* dialog : liveDialogs) {
        if (handleOf(dialog) == handle) return dialog;
    }
    return nullptr;
}

// Walks the controls of all live dialogs, since a control handle alone does not tell which dialog
// it belongs to.
ControlRecord* controlFor(HWND handle) {
    for (DialogRecord* dialog : liveDialogs) {
        for (int i = 0; i < dialog->controlCount; ++i) {
            if (handleOf(&dialog->controls[i]) == handle) return &dialog->controls[i];
        }
    }
    return nullptr;
}

// Accepts a null dialog so that callers can pass dialogFor's result straight in. The first match
// in template order wins, which matters for static texts that share the id -1.
ControlRecord* controlIn(DialogRecord* dialog, int id) {
    if (!dialog) return nullptr;
    for (int i = 0; i < dialog->controlCount; ++i) {
        if (dialog->controls[i].entry->id == id) return &dialog->controls[i];
    }
    return nullptr;
}

// Windows ignores case in window class names, so "Button" and "BUTTON" must match alike.
bool isClass(const DialogControl& entry, const char* name) {
    return g_ascii_strcasecmp(entry.className, name) == 0;
}

// Notifications are dropped while quiet is above zero, that is during WM_INITDIALOG and while
// CheckDlgButton or CB_SETCURSEL changes a widget. The id goes in the low word and the
// notification in the high one: id 5 with CBN_SELCHANGE, which is 1, gives 0x00010005.
void sendCommand(ControlRecord* control, WORD notification) {
    if (control->dialog->quiet > 0) return;
    deliver(control->dialog, WM_COMMAND,
            MAKEWPARAM(static_cast<WORD>(control->entry->id), notification),
            reinterpret_cast<LPARAM>(handleOf(control)));
}

// A bitmap the module lent, as a picture GTK can paint; null for an id the
// module does not carry.
cairo_surface_t* bitmapSurface(int id) {
    const ModuleBitmap* bitmap = lent.findBitmap ? lent.findBitmap(id) : nullptr;
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap->width, bitmap->height);
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards;
    // without them it may paint from stale data.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int pitch = cairo_image_surface_get_stride(surface);
    // An RGB24 pixel is a native 32-bit word with its top byte unused, the same form as
    // 0x00RRGGBB, so rows are copied without conversion. They go one at a time because cairo's
    // stride may be longer than rowBytes.
    const size_t rowBytes = static_cast<size_t>(bitmap->width) * sizeof(uint32_t);
    for (int y = 0; y < bitmap->height; ++y) {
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

// Runs when the draw handler's closure is released, which happens at the latest when the picture
// widget is destroyed.
void releaseSurface(gpointer surface, GClosure*) {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(surface));
}

void onClicked(GtkButton*, gpointer data) {
    sendCommand(static_cast<ControlRecord*>(data), BN_CLICKED);
}

void onListChanged(GtkComboBox*, gpointer data) {
    sendCommand(static_cast<ControlRecord*>(data), CBN_SELCHANGE);
}

// Other mouse buttons return FALSE so that GTK goes on handling them.
gboolean onPictureReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
    sendCommand(static_cast<ControlRecord*>(data), STN_CLICKED);
    return TRUE;
}

// The kind of a button is a number in the low style bits, not a set of flags, so it is masked out
// and compared whole. Null when the template has no default push button.
ControlRecord* defaultButton(DialogRecord* dialog) {
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControl& entry = *dialog->controls[i].entry;
        if (isClass(entry, "BUTTON") && (entry.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return &dialog->controls[i];
        }
    }
    return nullptr;
}

// Matches only the control's outer widget. When the button inside a list has the focus the result
// is null, and onKey then turns to the default button.
ControlRecord* controlShowing(DialogRecord* dialog, GtkWidget* widget) {
    for (int i = 0; widget && i < dialog->controlCount; ++i) {
        if (dialog->controls[i].widget == widget) return &dialog->controls[i];
    }
    return nullptr;
}

// A check box has the class BUTTON too but is no push button, so Enter on it presses the default
// button and does not toggle it.
bool isPushButton(const ControlRecord* control) {
    if (!control || !isClass(*control->entry, "BUTTON")) return false;
    const DWORD kind = control->entry->style & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// Sends the command even if no control has this id; lParam is then null. It calls deliver
// directly, so the quiet count does not hold it back.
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
        // The window's handler runs before GTK passes the key to the focused widget, and returning
        // TRUE ends the matter there. Otherwise the focused button could be activated a second
        // time.
        ControlRecord* focus = controlShowing(dialog, gtk_window_get_focus(GTK_WINDOW(window)));
        if (!isPushButton(focus)) focus = defaultButton(dialog);
        // Without a focused push button or a default one, Enter still sends IDOK.
        sendButtonCommand(dialog, focus ? focus->entry->id : IDOK);
        return TRUE;
    }
    return FALSE;
}

// The close box is Cancel; the window stays until EndDialog.
gboolean onCloseBox(GtkWidget*, GdkEvent*, gpointer data) {
    sendButtonCommand(static_cast<DialogRecord*>(data), IDCANCEL);
    // Returning FALSE would let GTK destroy the window while DialogBoxParamA still uses it.
    return TRUE;
}

// Chooses the widget by class name, then by the kind bits of the style; what matches no branch
// becomes a label. The signal handlers keep the address of the control's record, so the records
// must not move once this has run.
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
        // The clicked signal also fires when code toggles a check box, which is why CheckDlgButton
        // raises quiet around its change.
        g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), &control);
    } else if (isClass(entry, "SCROLLBAR")) {
        widget = makeScrollBar(control, width, height);
    } else if (isClass(entry, "COMBOBOX")) {
        // The template's height is the open list's; the closed box is one line.
        widget = gtk_combo_box_text_new();
        gtk_widget_set_size_request(widget, width, -1);
        g_signal_connect(widget, "changed", G_CALLBACK(onListChanged), &control);
    } else if ((entry.style & SS_TYPEMASK) == SS_BITMAP) {
        GtkWidget* picture = gtk_drawing_area_new();
        // Without a bitmap the area stays empty and unsized, but the control still exists and can
        // still be clicked if it has SS_NOTIFY.
        if (cairo_surface_t* surface = bitmapSurface(entry.bitmapId)) {
            gtk_widget_set_size_request(picture, cairo_image_surface_get_width(surface),
                                        cairo_image_surface_get_height(surface));
            // From here the handler's closure owns the surface and frees it through
            // releaseSurface.
            g_signal_connect_data(picture, "draw", G_CALLBACK(drawBitmap), surface,
                                  releaseSurface, GConnectFlags(0));
        }
        gtk_widget_show(picture);
        // A drawing area does not ask for button events by itself; the event box around it
        // receives the clicks and is the widget the record keeps.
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
    // The control's own flag is set now, though nothing appears until the dialog window is shown.
    gtk_widget_set_visible(widget, (entry.style & WS_VISIBLE) != 0);
    return widget;
}

bool displayReady() {
    // Stays false when the pinning below fails, so the next dialog tries again.
    static bool pinned = false;
    // The host owns the process's locale; GTK must not change it. A window
    // type already known means GTK was started before, perhaps by an earlier
    // load of this module.
    if (g_type_from_name("GtkWindow") == 0) gtk_disable_setlocale();
    // Unlike gtk_init, this returns false instead of ending the process when no display can be
    // opened; DialogBoxParamA then answers -1.
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // GTK cannot be unloaded and loaded again; keep it when the module goes.
    if (!pinned) pinned = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    return true;
}

// Builds the window and its controls; nothing is shown yet.
void buildDialog(DialogRecord& dialog) {
    // The order matters: the window must exist before its font can be measured, and measureFont
    // must set the base units before the first pixelsX or pixelsY.
    const DialogTemplate& layout = *dialog.layout;
    dialog.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog.window);
    // The rules in dialogStyle select by this name, so the two must stay the same.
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
    // Collects the tab stops in template order. GTK would otherwise move the focus by the
    // controls' places on the screen.
    GList* tabOrder = nullptr;
    for (int i = 0; i < dialog.controlCount; ++i) {
        ControlRecord& control = dialog.controls[i];
        // The back pointer and the entry must be set before makeControl, which reads the entry and
        // connects handlers that follow both.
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
    // The result is a reference the caller must drop after the dialog is destroyed. It is null
    // when there is no owner, when the owner is one of our dialogs, or when no X window could be
    // wrapped.
    if (!owner) return nullptr;
    if (DialogRecord* ownerDialog = dialogFor(owner)) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog.window), GTK_WINDOW(ownerDialog->window));
        return nullptr;
    }
    const uintptr_t id = reinterpret_cast<uintptr_t>(owner);
    GdkDisplay* display = gtk_widget_get_display(dialog.window);
    // X ids fit in 32 bits, so a larger value cannot name a window; on a display that is not X11
    // the handle means nothing.
    if (id > 0xFFFFFFFFu || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
    if (foreign) {
        // The widget has no GdkWindow until it is realized, and the link to the owner should be in
        // place before the window is shown.
        gtk_widget_realize(dialog.window);
        gdk_window_set_transient_for(gtk_widget_get_window(dialog.window), foreign);
    }
    return foreign;
}

// Hidden tab stops are passed over. The test reads the control's own visible flag, so it works
// although the dialog itself is not on the screen yet.
void focusFirstTabStop(DialogRecord& dialog) {
    for (int i = 0; i < dialog.controlCount; ++i) {
        ControlRecord& control = dialog.controls[i];
        if ((control.entry->style & WS_TABSTOP) && gtk_widget_get_visible(control.widget)) {
            gtk_widget_grab_focus(control.widget);
            return;
        }
    }
}

// Runs as an idle source inside the dialog's loop. The slot is emptied before the call, so a
// callback may register another one for the next dialog without losing it.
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
    // A resource id travels in the pointer itself and is at most 0xFFFF; a larger value would be a
    // pointer to a name, which is refused. Here -1 means that no dialog was made.
    if (instance || !procedure || name == 0 || name > 0xFFFF) return -1;
    const DialogTemplate* layout = lent.findTemplate ? lent.findTemplate(static_cast<int>(name)) : nullptr;
    if (!layout || !displayReady()) return -1;

    // The record stays at this address until the function returns. Handles, signal handlers and
    // timers all point into it, so they must be gone or out of use by then.
    DialogRecord dialog = {};
    dialog.layout = layout;
    dialog.procedure = procedure;
    dialog.controlCount = layout->controlCount;
    // The trailing parentheses zero every record, so item counts, positions and timer ids start at
    // 0.
    dialog.controls.reset(new ControlRecord[static_cast<size_t>(layout->controlCount)]());
    // Listed before the window is built, so that GetDlgItem and the other calls already find the
    // dialog during WM_INITDIALOG.
    liveDialogs.push_back(&dialog);

    GtkCssProvider* style = nullptr;
    GdkScreen* screen = gdk_screen_get_default();
    buildDialog(dialog);
    // Must follow buildDialog, because the style's heights are worked out from the base units
    // measured there.
    style = dialogStyle(dialog);
    // The provider applies to the whole screen, so it is taken off again below; its rules reach
    // only widgets under the dialog's name.
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GdkWindow* ownerWindow = placeOverOwner(dialog, owner);

    // Filling lists and setting check boxes in WM_INITDIALOG must not come back to the procedure
    // as user commands.
    ++dialog.quiet;
    const INT_PTR focusDefault = deliver(&dialog, WM_INITDIALOG, 0, initParam);
    --dialog.quiet;
    // The procedure may call EndDialog during WM_INITDIALOG; the window is then never shown and
    // the code goes straight to the cleanup.
    if (!dialog.ended) {
        if (ControlRecord* button = defaultButton(&dialog)) {
            gtk_window_set_default(GTK_WINDOW(dialog.window), button->widget);
        }
        // A nonzero answer to WM_INITDIALOG leaves the focus to the dialog layer; zero means the
        // procedure has seen to it.
        if (focusDefault) focusFirstTabStop(dialog);
        gtk_widget_show(dialog.window);
        if (layout->style & DS_SETFOREGROUND) gtk_window_present(GTK_WINDOW(dialog.window));
        // Queued rather than called, so that the callback runs from the loop below and may end the
        // dialog there.
        if (shownCallback) g_idle_add(announceShown, &dialog);
        while (!dialog.ended) gtk_main_iteration();
    }

    // Idle and timer sources hold pointers into this stack frame. One that outlived the call would
    // run on a dead record, so they are removed before the window goes.
    g_idle_remove_by_data(&dialog);
    for (int i = 0; i < dialog.controlCount; ++i) stopRepeating(&dialog.controls[i]);
    gtk_widget_destroy(dialog.window);
    // Drops the reference that placeOverOwner handed over.
    if (ownerWindow) g_object_unref(ownerWindow);
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(style));
    g_object_unref(style);
    // Let the window leave the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration();
    // Done after the last events have run, so that handles still resolve in whatever those events
    // call.
    for (auto it = liveDialogs.begin(); it != liveDialogs.end(); ++it) {
        if (*it == &dialog) {
            liveDialogs.erase(it);
            break;
        }
    }
    return dialog.result;
}

// Only sets the flag and the result; the loop in DialogBoxParamA sees the flag after the current
// iteration and tears the window down. The procedure may thus go on using its handles after this
// call, and a second call replaces the result.
BOOL EndDialog(HWND handle, INT_PTR result) {
    DialogRecord* dialog = dialogFor(handle);
    if (!dialog) return FALSE;
    dialog->ended = true;
    dialog->result = result;
    return TRUE;
}

// Null for a dialog that is not live as well as for an id it lacks.
HWND GetDlgItem(HWND dialog, int id) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    return control ? handleOf(control) : nullptr;
}

// An unknown handle gives 0, while a static text may give its id of -1.
int GetDlgCtrlID(HWND handle) {
    ControlRecord* control = controlFor(handle);
    return control ? control->entry->id : 0;
}

// Only lists take messages here; any other control, or an unknown dialog or id, answers 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    if (!control || !isClass(*control->entry, "COMBOBOX")) return 0;
    GtkComboBox* list = GTK_COMBO_BOX(control->widget);
    switch (message) {
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!text) return CB_ERR;
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(list), text);
        // Items are appended unsorted, so the count before the increment is the new item's index:
        // the first string returns 0 and leaves the count at 1.
        return control->itemCount++;
    }
    case CB_SETCURSEL: {
        const intptr_t item = static_cast<intptr_t>(wParam);
        // With three items, 2 selects the last one, while 3 or -1 clears the selection and returns
        // CB_ERR. The signed cast above is what lets a wParam of -1 be seen as negative.
        const bool inRange = item >= 0 && item < control->itemCount;
        // Setting the active item fires the changed signal; Windows sends no CBN_SELCHANGE for a
        // selection made by message.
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

// A reversed range is refused and the old one kept. A position outside the new range moves to its
// nearest end: 80 becomes 50 when the range is set to 0 to 50.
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

// Stores and shows the position without sending any message, so a procedure can call it while
// handling WM_HSCROLL. In a range of 0 to 100 a request for 130 is stored as 100; the return value
// is the position before the call.
int SetScrollPos(HWND handle, int bar, int position, BOOL) {
    ControlRecord* control = controlFor(handle);
    if (!control || bar != SB_CTL || !isClass(*control->entry, "SCROLLBAR")) return 0;
    const int previous = control->position;
    control->position = CLAMP(position, control->minimum, control->maximum);
    showScrollPosition(control);
    return previous;
}

// Works on check boxes, which GTK derives from its toggle button; push buttons and other controls
// give FALSE. Any value but BST_CHECKED clears the box.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    if (!control || !GTK_IS_TOGGLE_BUTTON(control->widget)) return FALSE;
    ++control->dialog->quiet;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control->widget), check == BST_CHECKED);
    --control->dialog->quiet;
    return TRUE;
}

// The structure is copied, but the functions it points to must stay callable as long as dialogs
// are made.
void setDialogResources(const DialogResources& resources) { lent = resources; }

// False both for a dialog still running and for a handle that is no longer live.
bool dialogEnded(HWND dialog) {
    DialogRecord* record = dialogFor(dialog);
    return record && record->ended;
}

// A later call replaces a callback still waiting. A dialog that ends during WM_INITDIALOG leaves
// it waiting for the next one that is shown.
void dialogWhenShown(DialogShownCallback callback, void* context) {
    shownCallback = callback;
    shownContext = context;
}

// The pointer is borrowed, and the widget is destroyed before DialogBoxParamA returns.
GtkWidget* dialogWindowWidget(HWND dialog) {
    DialogRecord* record = dialogFor(dialog);
    return record ? record->window : nullptr;
}

// Given an id that several controls share, this reaches the first in template order.
GtkWidget* dialogControlWidget(HWND dialog, int id) {
    ControlRecord* control = controlIn(dialogFor(dialog), id);
    return control ? control->widget : nullptr;
}
