// The GTK stand-in's translation of GTK input into the messages Windows
// sends a dialog procedure, gesture by gesture, and the keyboard focus
// walking the tab stops.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <ostream>
#include <vector>

#include "platform/gtk/dialog/dialog_hooks.h"
#include "settings/dialog_template.h"
#include "tests/settings/settings_dialog_fixture.h"
#include "tests/support/dialog_cases.h"
#include "tests/support/gtk_dialog_driver.h"

namespace {

using dialogtest::SettingsDialog;
using dialogtest::openSettingsDialog;

// What the stand-in delivers to the procedure, as the procedure sees it.
struct Delivered {
    UINT message;
    int id;  // of the control, from the message's handle
    // For a scroll the low word of wParam, such as SB_LINELEFT; for a command the high word, such
    // as BN_CLICKED.
    int code;
    // The high word of a scroll's wParam. Commands carry no position and are noted with 0.
    int position;
    bool operator==(const Delivered& other) const {
        return message == other.message && id == other.id && code == other.code &&
               position == other.position;
    }
};

// Lets a failed comparison print readable messages. Two names are enough, because recordingProc
// notes no other message.
std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << (d.message == WM_HSCROLL ? "WM_HSCROLL" : "WM_COMMAND") << "(" << d.id << ", "
               << d.code << ", " << d.position << ")";
}

// Global because a dialog procedure has no argument for a test's own data. performGesture empties
// it before each gesture.
std::vector<Delivered> delivered;

// Sets the speed bar to 5..70 at 20 and a list of three items, then only
// notes what arrives; it never moves a bar itself.
INT_PTR CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_INITDIALOG:
        // The range goes in before the position, which has to lie inside it. At 20 in 5..70 the
        // thumb stands clear of both ends, so there is trough to click on either side.
        SetScrollRange(GetDlgItem(dialog, burnSpeedBarId), SB_CTL, 5, 70, FALSE);
        SetScrollPos(GetDlgItem(dialog, burnSpeedBarId), SB_CTL, 20, TRUE);
        for (const char* item : {"a", "b", "c"}) {
            SendDlgItemMessageA(dialog, fireResListId, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(item));
        }
        // The middle item is selected and the box below is checked, so that picking item 0,
        // selecting item 2 or clearing the box is a real change.
        SendDlgItemMessageA(dialog, fireResListId, CB_SETCURSEL, 1, 0);
        CheckDlgButton(dialog, limitFpsCheckId, BST_CHECKED);
        return TRUE;
    case WM_HSCROLL:
        // No SetScrollPos follows, unlike in a procedure that obeys the request. That is why the
        // thumb is expected back at 20 after each scroll gesture.
        delivered.push_back({message, GetDlgCtrlID(from), LOWORD(wParam), HIWORD(wParam)});
        return TRUE;
    case WM_COMMAND:
        // A command names its control twice; -1 when the two disagree.
        delivered.push_back({message, GetDlgCtrlID(from) == LOWORD(wParam) ? LOWORD(wParam) : -1,
                             HIWORD(wParam), 0});
        // Even IDOK and IDCANCEL are only noted. Ending the dialog here would take it away before
        // performGesture has read the thumb.
        return TRUE;
    default: return FALSE;
    }
}

GtkWidget* speedBar(HWND dialog) { return dialogControlWidget(dialog, burnSpeedBarId); }

// Emits GtkRange's own request signal, without any mouse button. The value matters for
// GTK_SCROLL_JUMP; the other callers pass 0.0.
void emitScroll(HWND dialog, GtkScrollType type, double value) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(speedBar(dialog), "change-value", type, value, &handled);
}

// Hands `event` to the widget's handlers, as GTK does with input.
void emitEvent(GtkWidget* widget, const char* signal, GdkEvent* event) {
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own.
    // Without the extra reference the widget's window would lose one it still relies on. The
    // widget must be realized, or it has no window yet.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget, signal, event, &handled);
    gdk_event_free(event);
}

// Any type other than GDK_BUTTON_PRESS goes out as a release. The default x serves widgets where
// the place of the click does not matter.
void mouseButton(GtkWidget* widget, GdkEventType type, double x = 0.0) {
    GdkEvent* event = gdk_event_new(type);
    event->button.button = GDK_BUTTON_PRIMARY;
    event->button.x = x;
    emitEvent(widget, type == GDK_BUTTON_PRESS ? "button-press-event" : "button-release-event",
              event);
}

// Where on the speed bar to press, in its own coordinates.
enum class BarPart { leftArrow, leftTrough, thumb, rightTrough, rightArrow };

// Works from the bar's present layout, so it must be called while the dialog is shown. For a bar
// at x 0, 200 wide and 16 high, with its thumb at 60..80, the five points are 8, 38, 70, 132 and
// 192.
double barPoint(HWND dialog, BarPart part) {
    GtkRange* range = GTK_RANGE(speedBar(dialog));
    GdkRectangle bar;
    gtk_range_get_range_rect(range, &bar);
    int thumbStart = 0;
    int thumbEnd = 0;
    gtk_range_get_slider_range(range, &thumbStart, &thumbEnd);
    // Each arrow is taken to be a square at its end of the bar, as wide as the bar is high.
    const int arrow = bar.height;
    switch (part) {
    case BarPart::leftArrow: return bar.x + arrow / 2;
    case BarPart::leftTrough: return (bar.x + arrow + thumbStart) / 2;
    case BarPart::thumb: return (thumbStart + thumbEnd) / 2;
    case BarPart::rightTrough: return (thumbEnd + bar.x + bar.width - arrow) / 2;
    case BarPart::rightArrow: return bar.x + bar.width - arrow / 2;
    }
    return 0.0;
}

// The point is worked out once, so press and release share it even if the thumb moves in between.
// The release is what brings the closing SB_ENDSCROLL.
void clickBar(HWND dialog, BarPart part) {
    const double x = barPoint(dialog, part);
    mouseButton(speedBar(dialog), GDK_BUTTON_PRESS, x);
    mouseButton(speedBar(dialog), GDK_BUTTON_RELEASE, x);
}

void wheel(HWND dialog, GdkScrollDirection direction) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.direction = direction;
    emitEvent(speedBar(dialog), "scroll-event", event);
}

void focusOn(HWND dialog, int id) { gtk_widget_grab_focus(dialogControlWidget(dialog, id)); }

constexpr UINT hs = WM_HSCROLL;
constexpr UINT cmd = WM_COMMAND;

struct Gesture {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // dialog as their argument.
    void (*perform)(HWND dialog);
    std::vector<Delivered> expected;
    int thumbAfter;  // the speed bar's thumb afterwards
};

// Each row runs in a newly opened dialog, so no row depends on an earlier one. The expected ids
// are written as numbers: 1006 is the speed bar.
const Gesture gestures[] = {
    {"arrow left", [](HWND d) { clickBar(d, BarPart::leftArrow); },
     {{hs, 1006, SB_LINELEFT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"arrow right", [](HWND d) { clickBar(d, BarPart::rightArrow); },
     {{hs, 1006, SB_LINERIGHT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"trough left of the thumb", [](HWND d) { clickBar(d, BarPart::leftTrough); },
     {{hs, 1006, SB_PAGELEFT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"trough right of the thumb", [](HWND d) { clickBar(d, BarPart::rightTrough); },
     {{hs, 1006, SB_PAGERIGHT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"line and page requests", [](HWND d) {
         // GTK has several names for the same direction, so the four requests mix them: backward
         // and up go left, right and forward go right. No button is released, hence no
         // SB_ENDSCROLL.
         emitScroll(d, GTK_SCROLL_STEP_BACKWARD, 0.0);
         emitScroll(d, GTK_SCROLL_STEP_RIGHT, 0.0);
         emitScroll(d, GTK_SCROLL_PAGE_UP, 0.0);
         emitScroll(d, GTK_SCROLL_PAGE_FORWARD, 0.0);
     },
     {{hs, 1006, SB_LINELEFT, 0}, {hs, 1006, SB_LINERIGHT, 0}, {hs, 1006, SB_PAGELEFT, 0},
      {hs, 1006, SB_PAGERIGHT, 0}}, 20},
    {"home", [](HWND d) { emitScroll(d, GTK_SCROLL_START, 0.0); }, {{hs, 1006, SB_LEFT, 0}}, 20},
    {"end", [](HWND d) { emitScroll(d, GTK_SCROLL_END, 0.0); }, {{hs, 1006, SB_RIGHT, 0}}, 20},
    {"thumb dragged and let go",
     [](HWND d) {
         const double thumb = barPoint(d, BarPart::thumb);
         mouseButton(speedBar(d), GDK_BUTTON_PRESS, thumb);
         // Positions arrive as whole numbers within the range: 33.4 is rounded to 33, 90.0 is held
         // to 70, and 41.6 becomes 42. Letting go repeats the last one, 42, as SB_THUMBPOSITION.
         emitScroll(d, GTK_SCROLL_JUMP, 33.4);
         emitScroll(d, GTK_SCROLL_JUMP, 90.0);
         emitScroll(d, GTK_SCROLL_JUMP, 41.6);
         mouseButton(speedBar(d), GDK_BUTTON_RELEASE, thumb);
     },
     {{hs, 1006, SB_THUMBTRACK, 33},
      {hs, 1006, SB_THUMBTRACK, 70},
      {hs, 1006, SB_THUMBTRACK, 42},
      {hs, 1006, SB_THUMBPOSITION, 42},
      {hs, 1006, SB_ENDSCROLL, 0}},
     20},
    {"wheel down", [](HWND d) { wheel(d, GDK_SCROLL_DOWN); },
     {{hs, 1006, SB_LINERIGHT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"wheel up", [](HWND d) { wheel(d, GDK_SCROLL_UP); },
     {{hs, 1006, SB_LINELEFT, 0}, {hs, 1006, SB_ENDSCROLL, 0}}, 20},
    {"procedure's own changes are silent",
     [](HWND d) {
         // Changes made through the API must not come back as messages, or a procedure that sets
         // its own controls would answer itself. The thumb does move here, to 64.
         SendDlgItemMessageA(d, fireResListId, CB_SETCURSEL, 2, 0);
         CheckDlgButton(d, limitFpsCheckId, BST_UNCHECKED);
         SetScrollPos(GetDlgItem(d, burnSpeedBarId), SB_CTL, 64, TRUE);
     },
     {}, 64},
    {"button", [](HWND d) { gtk_button_clicked(GTK_BUTTON(dialogControlWidget(d, helpButtonId))); },
     {{cmd, 1001, BN_CLICKED, 0}}, 20},
    {"check box", [](HWND d) { applyDialogAction(d, recordingProc, dialogcase::clickOn(1003)); },
     {{cmd, 1003, BN_CLICKED, 0}}, 20},
    {"list item picked", [](HWND d) { applyDialogAction(d, recordingProc, dialogcase::pickItem(1008, 0)); },
     {{cmd, 1008, CBN_SELCHANGE, 0}}, 20},
    {"banner clicked",
     [](HWND d) { mouseButton(dialogControlWidget(d, bannerId), GDK_BUTTON_RELEASE); },
     {{cmd, 1007, STN_CLICKED, 0}}, 20},
    {"escape", [](HWND d) { applyDialogAction(d, recordingProc, dialogcase::escapeKey); },
     {{cmd, IDCANCEL, BN_CLICKED, 0}}, 20},
    {"close box", [](HWND d) { applyDialogAction(d, recordingProc, dialogcase::closeBoxClick); },
     {{cmd, IDCANCEL, BN_CLICKED, 0}}, 20},
    {"enter on the first tab stop", [](HWND d) { applyDialogAction(d, recordingProc, dialogcase::enterKey); },
     {{cmd, IDOK, BN_CLICKED, 0}}, 20},
    {"enter on the help button",
     [](HWND d) {
         // Enter goes by the focus: a focused push button is clicked itself, while the check box
         // below leaves it to OK.
         focusOn(d, helpButtonId);
         applyDialogAction(d, recordingProc, dialogcase::enterKey);
     },
     {{cmd, 1001, BN_CLICKED, 0}}, 20},
    {"enter on the check box goes to the default button",
     [](HWND d) {
         focusOn(d, limitFpsCheckId);
         applyDialogAction(d, recordingProc, dialogcase::enterKey);
     },
     {{cmd, IDOK, BN_CLICKED, 0}}, 20},
};

struct GestureRun {
    const Gesture* gesture;
    // Filled in by performGesture, for the test to check once the dialog has closed.
    int thumb;
};

// Runs inside the modal dialog; `context` is the GestureRun of the calling test.
void performGesture(HWND dialog, void* context) {
    GestureRun& run = *static_cast<GestureRun*>(context);
    // Drops whatever arrived while the dialog was being set up, so only the gesture's messages are
    // compared.
    delivered.clear();
    run.gesture->perform(dialog);
    // Read before EndDialog, while the bar still exists.
    run.thumb = static_cast<int>(gtk_range_get_value(GTK_RANGE(speedBar(dialog))));
    EndDialog(dialog, IDCANCEL);
}

TEST_F(SettingsDialog, GtkInputArrivesAsTheMessagesWindowsSends) {
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // No row expects a thumb at -1, so a gesture that never ran cannot pass.
        GestureRun run = {&gesture, -1};
        // Arranged beforehand, because DialogBoxParamA returns only after the dialog has ended.
        dialogWhenShown(performGesture, &run);
        ASSERT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(settingsDialogId), nullptr,
                                  recordingProc, 0),
                  IDCANCEL);
        EXPECT_EQ(delivered, gesture.expected);
        // The bar shows only what the procedure set: a drag it ignored
        // springs back when let go.
        EXPECT_EQ(run.thumb, gesture.thumbAfter);
    }
}

// The focus starts on the first tab stop, OK, and Tab walks the tab stops
// in template order, back round to OK.
void walkTabStops(HWND dialog, void* context) {
    std::vector<int>& order = *static_cast<std::vector<int>*>(context);
    order.push_back(focusedControl(dialog));
    // Eight steps for eight tab stops: with the starting control that makes nine entries, the last
    // being OK again.
    for (int step = 0; step < 8; ++step) {
        pressDialogKey(dialog, GDK_KEY_Tab);
        order.push_back(focusedControl(dialog));
    }
    EndDialog(dialog, IDCANCEL);
}

TEST_F(SettingsDialog, FocusStartsOnOkAndTabFollowsTheTemplate) {
    std::vector<int> order;
    dialogWhenShown(walkTabStops, &order);
    ASSERT_EQ(openSettingsDialog(), IDCANCEL);
    // The speed bar is not in the list: Tab passes it by.
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, helpButtonId, webPageButtonId,
                                       limitFpsCheckId, fireResListId, coloursListId,
                                       burnStyleListId, IDOK}));
}

}  // namespace
