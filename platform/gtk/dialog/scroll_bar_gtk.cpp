/*
 * Turns a GTK scrollbar's input into WM_HSCROLL messages for the dialog's procedure. Presses on an
 * arrow or the trough are answered here and repeated by a timer, while a thumb drag is left to GTK
 * and comes back through the change-value handler. Both keep their state in the ControlRecord, and
 * a release ends either one. The signals hold the record by address, so it must stay in place as
 * long as the widget lives.
 */
#include "platform/gtk/dialog/scroll_bar_gtk.h"

#include <cmath>

namespace {

// The code goes in the low word and the position in the high one, so 16 bits of the position
// travel. The thumb codes carry a position; the others pass 0.
void sendScroll(ControlRecord* control, int code, int position) {
    deliver(control->dialog, WM_HSCROLL,
            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
            reinterpret_cast<LPARAM>(handleOf(control)));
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
        // GTK can ask for a value past the ends: with a range of 0 to 100, 103.4 becomes 100 and
        // 41.6 becomes 42. Setting tracking tells onScrollReleased that there is a drag to report.
        const long clamped = std::lround(CLAMP(value, control->minimum, control->maximum));
        control->tracking = true;
        control->trackPosition = static_cast<int>(clamped);
        sendScroll(control, SB_THUMBTRACK, control->trackPosition);
        return FALSE;  // the thumb follows the drag
    }
    default: return TRUE;
    }
    sendScroll(control, code, 0);
    // TRUE keeps GTK's default handler from moving the thumb itself.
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
    // With a bar 200 wide and 16 high from x 0, and the thumb at 60 to 90, x 10 is SB_LINELEFT, 40
    // SB_PAGELEFT, 70 the thumb, 120 SB_PAGERIGHT and 190 SB_LINERIGHT.
    if (x < bar.x + arrow) return SB_LINELEFT;
    if (x >= bar.x + bar.width - arrow) return SB_LINERIGHT;
    if (x < thumbStart) return SB_PAGELEFT;
    if (x >= thumbEnd) return SB_PAGERIGHT;
    return SB_THUMBTRACK;
}

constexpr guint firstRepeatMs = 400;
constexpr guint repeatMs = 50;

// A held arrow keeps stepping; a held trough pages until the thumb reaches
// the pointer.
gboolean repeatStep(gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    const bool paging = control->heldCode == SB_PAGELEFT || control->heldCode == SB_PAGERIGHT;
    // Paging also stops when the pointer has moved to another part of the bar; a held arrow steps
    // on wherever the pointer goes.
    if (control->heldCode < 0 ||
        (paging && partUnder(control, control->pointerX) != control->heldCode)) {
        control->repeater = 0;
        return G_SOURCE_REMOVE;
    }
    sendScroll(control, control->heldCode, 0);
    // The first call comes from the 400 ms timer and swaps it for the 50 ms one, so a button held
    // for 500 ms steps at about 0, 400, 450 and 500 ms. The return value removes the old timer;
    // repeater already names the new one.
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
    // If a press comes while a timer still runs, that timer must go first, or its id would be
    // overwritten and two would step.
    stopRepeating(control);
    control->repeater = g_timeout_add(firstRepeatMs, repeatStep, control);
    return TRUE;
}

gboolean onScrollMoved(GtkWidget*, GdkEventMotion* event, gpointer data) {
    // repeatStep compares this with the thumb's place. FALSE lets GTK carry on with a drag.
    static_cast<ControlRecord*>(data)->pointerX = event->x;
    return FALSE;
}

gboolean onScrollReleased(GtkWidget*, GdkEventButton* event, gpointer data) {
    ControlRecord* control = static_cast<ControlRecord*>(data);
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    const bool held = control->heldCode >= 0;
    control->heldCode = -1;
    stopRepeating(control);
    // The procedure hears the final position before the bar is redrawn, so a position it sets in
    // answer is the one shown; if it sets none, the thumb goes back. FALSE lets GTK end its own
    // drag.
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
        // The larger movement decides, and its size does not matter: dx 0.2 with dy -1.0 gives
        // SB_LINELEFT. Two zero deltas send nothing.
        const double delta = std::fabs(dx) > std::fabs(dy) ? dx : dy;
        if (delta != 0.0) code = delta < 0.0 ? SB_LINELEFT : SB_LINERIGHT;
    }
    if (code >= 0) {
        sendScroll(control, code, 0);
        sendScroll(control, SB_ENDSCROLL, 0);
    }
    return TRUE;
}

}  // namespace

void stopRepeating(ControlRecord* control) {
    if (control->repeater) g_source_remove(control->repeater);
    control->repeater = 0;
}

// GTK's own step sizes stay unused: every step goes to the procedure.
void showScrollPosition(ControlRecord* control) {
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(control->widget));
    // The page size of 0 lets the thumb reach maximum, since GTK limits the value to the upper
    // bound less the page size.
    gtk_adjustment_configure(adjustment, control->position, control->minimum, control->maximum,
                             1.0, 1.0, 0.0);
}

GtkWidget* makeScrollBar(ControlRecord& control, int width, int height) {
    control.minimum = 0;
    control.maximum = 100;
    // -1 means nothing is held; 0 would not do, because it is SB_LINELEFT.
    control.heldCode = -1;
    GtkWidget* widget = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, nullptr);
    gtk_widget_set_size_request(widget, width, height);
    gtk_widget_add_events(widget, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(widget, "change-value", G_CALLBACK(onScrollRequest), &control);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(onScrollPressed), &control);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(onScrollMoved), &control);
    g_signal_connect(widget, "button-release-event", G_CALLBACK(onScrollReleased), &control);
    g_signal_connect(widget, "scroll-event", G_CALLBACK(onScrollWheel), &control);
    control.widget = widget;
    showScrollPosition(&control);
    return widget;
}
