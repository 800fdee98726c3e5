// The settings dialog on the GTK stand-in: the behaviour table driven
// through SettingsDialogProc on real widgets, DisplayDialog's result and
// flags, the stand-in's translation of GTK input into Win32 messages, the
// shell requests, and a picture of the dialog as drawn.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "module/dialog_resources.h"
#include "module/module_api.h"
#include "module/module_state.h"
#include "platform/gtk/dialog/dialog_hooks.h"
#include "platform/posix/shell_hooks.h"
#include "settings/dialog_template.h"
#include "settings/help_page.h"
#include "settings/module_settings.h"
#include "settings/settings_dialog.h"
#include "tests/support/dialog_cases.h"
#include "tests/support/dialog_checks.h"
#include "tests/support/gtk_dialog_driver.h"
#include "tests/support/registry_text.h"
#include "tests/support/temporary_config.h"

namespace {

const std::string webPageRequest = std::string("1 ") + productWebAddress;

std::string describe(const ModuleSettings& s) {
    return "fireRes " + std::to_string(s.fireRes) + " burnStyle " + std::to_string(s.burnStyle) +
           " colours " + std::to_string(s.colours) + " burnSpeed " + std::to_string(s.burnSpeed) +
           " burnDelay " + std::to_string(s.burnDelay) + " limitFps " +
           std::to_string(s.limitFps);
}

INT_PTR openSettingsDialog(HINSTANCE instance = nullptr) {
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(settingsDialogId), nullptr,
                           SettingsDialogProc, 0);
}

// Shell requests go to a fake opener early on PATH, which notes each one.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog is opened here without DisplayDialog, which lends these.
        lendDialogResources();
        ASSERT_TRUE(config.ready());
        const std::string bin = config.path() + "/bin";
        ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
        ASSERT_EQ(symlink(PYRELUME_FAKE_XDG_OPEN, (bin + "/xdg-open").c_str()), 0);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
        openLog = config.path() + "/opened.log";
        setenv("PYRELUME_OPEN_LOG", openLog.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // The requests noted so far, once `count` have arrived: the opener runs
    // detached and may finish after the dialog has gone.
    std::vector<std::string> openRequests(size_t count) const {
        std::vector<std::string> lines;
        for (int attempt = 0; attempt < 200; ++attempt) {
            lines.clear();
            std::ifstream log(openLog);
            for (std::string line; std::getline(log, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

    TemporaryConfig config;
    std::string savedPath;
    std::string openLog;
};

// One table case, run from inside the dialog's own loop.
struct CaseRun {
    const DialogCase* dialogCase;
    std::vector<int> results;
    DialogView view;
    bool leftOpen;
};

void runCase(HWND dialog, void* context) {
    CaseRun& run = *static_cast<CaseRun*>(context);
    for (const DialogAction& action : run.dialogCase->actions) {
        if (action.kind == noAction) break;
        run.results.push_back(applyDialogAction(dialog, SettingsDialogProc, action));
    }
    run.view = readDialogView(dialog);
    applyDialogAction(dialog, SettingsDialogProc, run.dialogCase->closeWith);
    run.leftOpen = !dialogEnded(dialog);
    if (run.leftOpen) EndDialog(dialog, 0);
}

void readAndCancel(HWND dialog, void* context) {
    *static_cast<DialogView*>(context) = readDialogView(dialog);
    EndDialog(dialog, IDCANCEL);
}

bool closesWithOk(const DialogAction& close) {
    return close.kind == pressEnter || (close.kind == click && close.control == IDOK);
}

class SettingsDialogCase : public SettingsDialog,
                           public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SettingsDialogCase, BehavesAsTheTableSays) {
    const DialogCase& dialogCase = GetParam();
    ASSERT_TRUE(storeRegistryText(dialogCase.storedBefore));
    // Whatever is in memory gives way to the stored values on opening.
    settings = ModuleSettings{7, 7, 7, 7, 7, 0};

    CaseRun run = {&dialogCase, {}, {}, false};
    dialogWhenShown(runCase, &run);
    const INT_PTR result = openSettingsDialog();
    ASSERT_FALSE(run.leftOpen) << "the closing action did not end the dialog";
    EXPECT_EQ(result, closesWithOk(dialogCase.closeWith) ? IDOK : IDCANCEL);

    expectActionResults(dialogCase, run.results);
    EXPECT_EQ(run.view, dialogCase.view);
    EXPECT_EQ(describe(settings), describe(dialogCase.settingsAfter));
    EXPECT_EQ(readRegistryText(), dialogCase.storedAfter);

    const size_t opens = static_cast<size_t>(dialogCase.webPageOpens + dialogCase.helpPageOpens);
    const std::vector<std::string> requests = openRequests(opens);
    ASSERT_EQ(requests.size(), opens);
    int webOpens = 0;
    int helpOpens = 0;
    for (const std::string& request : requests) {
        webOpens += request == webPageRequest;
        helpOpens += request == std::string("1 ") + helpPagePath();
    }
    EXPECT_EQ(webOpens, dialogCase.webPageOpens);
    EXPECT_EQ(helpOpens, dialogCase.helpPageOpens);

    DialogView reopened = {};
    dialogWhenShown(readAndCancel, &reopened);
    EXPECT_EQ(openSettingsDialog(), IDCANCEL);
    EXPECT_EQ(reopened, dialogCase.reopened);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialogCase, ::testing::ValuesIn(dialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& param) {
                             return std::string(param.param.name);
                         });

void pressOk(HWND dialog, void*) { applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeOk); }

void pressCancel(HWND dialog, void*) {
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeCancel);
}

void markShown(HWND dialog, void* context) {
    *static_cast<bool*>(context) = true;
    EndDialog(dialog, IDCANCEL);
}

TEST_F(SettingsDialog, DisplayDialogStoresTheFlagsAndReturnsOneAfterOkCancelOrNoTemplate) {
    ASSERT_TRUE(storeRegistryText("BurnSpeed=33"));
    dialogWhenShown(pressOk, nullptr);
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, 0x51), 1);
    EXPECT_EQ(engineInfo.engineFlags, 0x51);
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=33 BurnStyle=0 BurnDelay=20 LimitFPS=1");

    ASSERT_TRUE(storeRegistryText("BurnSpeed=44"));
    dialogWhenShown(pressCancel, nullptr);
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, -3), 1);
    EXPECT_EQ(engineInfo.engineFlags, -3);
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=44 BurnStyle=0 BurnDelay=20 LimitFPS=1");

    // Here the module's templates come with the null instance; another
    // instance holds no template 2003.
    bool shown = false;
    dialogWhenShown(markShown, &shown);
    HINSTANCE elsewhere = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
    EXPECT_EQ(DisplayDialog(nullptr, elsewhere, 9), 1);
    EXPECT_EQ(engineInfo.engineFlags, 9);
    EXPECT_EQ(openSettingsDialog(elsewhere), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2004), nullptr, SettingsDialogProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, "Settings", nullptr, SettingsDialogProc, 0), -1);
    EXPECT_FALSE(shown);
    dialogWhenShown(nullptr, nullptr);
    EXPECT_EQ(readRegistryText(), "FireRes=1 Colours=0 BurnSpeed=44 BurnStyle=0 BurnDelay=20 LimitFPS=1");
}

void pressHelpThenCancel(HWND dialog, void*) {
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::clickOn(helpButtonId));
    applyDialogAction(dialog, SettingsDialogProc, dialogcase::closeCancel);
}

TEST_F(SettingsDialog, PagesOpenShownNormallyWithTheAddressAsOneArgument) {
    const int before = shellRequestCount();
    dialogWhenShown(pressHelpThenCancel, nullptr);
    openSettingsDialog();
    EXPECT_EQ(shellRequestCount(), before + 1);
    EXPECT_EQ(shellLastShowCommand(), SW_SHOWNORMAL);

    // The help page is a real file that ships with the module.
    struct stat page;
    EXPECT_EQ(stat(helpPagePath(), &page), 0) << helpPagePath();
    EXPECT_EQ(openRequests(1), std::vector<std::string>{std::string("1 ") + helpPagePath()});

    // Spaces, quotes and shell syntax reach the opener untouched, as one
    // argument; a target that reads as an option is refused.
    const char* const awkward = "https://quillmoth.example/a b;$(touch x)'\"|&.html";
    EXPECT_GT(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", awkward, nullptr, nullptr,
                                                        SW_SHOWNORMAL)),
              32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "open", "--help", nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "print", awkward, nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
    const std::vector<std::string> requests = openRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], std::string("1 ") + awkward);

    // Without an opener on PATH the failure is reported, not hidden.
    setenv("PATH", (config.path() + "/nowhere").c_str(), 1);
    EXPECT_LE(reinterpret_cast<uintptr_t>(
                  ShellExecuteA(nullptr, "open", productWebAddress, nullptr, nullptr, SW_SHOWNORMAL)),
              32u);
}

// What the stand-in delivers to the procedure, as the procedure sees it.
struct Delivered {
    UINT message;
    int id;  // of the control, from the message's handle
    int code;
    int position;
    bool operator==(const Delivered& other) const {
        return message == other.message && id == other.id && code == other.code &&
               position == other.position;
    }
};

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << (d.message == WM_HSCROLL ? "WM_HSCROLL" : "WM_COMMAND") << "(" << d.id << ", "
               << d.code << ", " << d.position << ")";
}

std::vector<Delivered> delivered;

// Sets the speed bar to 5..70 at 20 and a list of three items, then only
// notes what arrives; it never moves a bar itself.
INT_PTR CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_INITDIALOG:
        SetScrollRange(GetDlgItem(dialog, burnSpeedBarId), SB_CTL, 5, 70, FALSE);
        SetScrollPos(GetDlgItem(dialog, burnSpeedBarId), SB_CTL, 20, TRUE);
        for (const char* item : {"a", "b", "c"}) {
            SendDlgItemMessageA(dialog, fireResListId, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(item));
        }
        SendDlgItemMessageA(dialog, fireResListId, CB_SETCURSEL, 1, 0);
        CheckDlgButton(dialog, limitFpsCheckId, BST_CHECKED);
        return TRUE;
    case WM_HSCROLL:
        delivered.push_back({message, GetDlgCtrlID(from), LOWORD(wParam), HIWORD(wParam)});
        return TRUE;
    case WM_COMMAND:
        // A command names its control twice; -1 when the two disagree.
        delivered.push_back({message, GetDlgCtrlID(from) == LOWORD(wParam) ? LOWORD(wParam) : -1,
                             HIWORD(wParam), 0});
        return TRUE;
    default: return FALSE;
    }
}

GtkWidget* speedBar(HWND dialog) { return dialogControlWidget(dialog, burnSpeedBarId); }

void emitScroll(HWND dialog, GtkScrollType type, double value) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(speedBar(dialog), "change-value", type, value, &handled);
}

// Hands `event` to the widget's handlers, as GTK does with input.
void emitEvent(GtkWidget* widget, const char* signal, GdkEvent* event) {
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget, signal, event, &handled);
    gdk_event_free(event);
}

void mouseButton(GtkWidget* widget, GdkEventType type, double x = 0.0) {
    GdkEvent* event = gdk_event_new(type);
    event->button.button = GDK_BUTTON_PRIMARY;
    event->button.x = x;
    emitEvent(widget, type == GDK_BUTTON_PRESS ? "button-press-event" : "button-release-event",
              event);
}

// Where on the speed bar to press, in its own coordinates.
enum class BarPart { leftArrow, leftTrough, thumb, rightTrough, rightArrow };

double barPoint(HWND dialog, BarPart part) {
    GtkRange* range = GTK_RANGE(speedBar(dialog));
    GdkRectangle bar;
    gtk_range_get_range_rect(range, &bar);
    int thumbStart = 0;
    int thumbEnd = 0;
    gtk_range_get_slider_range(range, &thumbStart, &thumbEnd);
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
    void (*perform)(HWND dialog);
    std::vector<Delivered> expected;
    int thumbAfter;  // the speed bar's thumb afterwards
};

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
    int thumb;
};

void performGesture(HWND dialog, void* context) {
    GestureRun& run = *static_cast<GestureRun*>(context);
    delivered.clear();
    run.gesture->perform(dialog);
    run.thumb = static_cast<int>(gtk_range_get_value(GTK_RANGE(speedBar(dialog))));
    EndDialog(dialog, IDCANCEL);
}

TEST_F(SettingsDialog, GtkInputArrivesAsTheMessagesWindowsSends) {
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        GestureRun run = {&gesture, -1};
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
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, helpButtonId, webPageButtonId,
                                       limitFpsCheckId, fireResListId, coloursListId,
                                       burnStyleListId, IDOK}));
}

// The bitmap file as the generator wrote it: blue, green, red rows,
// bottom-up, each padded to four bytes. Pixels come out as 0xRRGGBB, top row
// first; empty when the file is not the 24-bit kind.
std::vector<uint32_t> readBitmapFile(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    auto field = [&](size_t at, int count) {
        uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
        return value;
    };
    if (bytes.size() < 54 || field(28, 2) != 24) return {};
    width = static_cast<int>(field(18, 4));
    height = static_cast<int>(field(22, 4));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        const size_t row = field(10, 4) + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t at = row + static_cast<size_t>(x) * 3;
            pixels.push_back(uint32_t{bytes.at(at + 2)} << 16 | uint32_t{bytes.at(at + 1)} << 8 |
                             bytes.at(at));
        }
    }
    return pixels;
}

struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
};

// Draws the banner control's picture on its own, as the dialog shows it.
void drawBannerControl(HWND dialog, void* context) {
    ShownPicture& shown = *static_cast<ShownPicture*>(context);
    GtkWidget* box = dialogControlWidget(dialog, bannerId);
    GtkWidget* picture = box ? gtk_bin_get_child(GTK_BIN(box)) : nullptr;
    if (picture) {
        while (!gtk_widget_get_mapped(picture)) gtk_main_iteration();
        shown.width = gtk_widget_get_allocated_width(picture);
        shown.height = gtk_widget_get_allocated_height(picture);
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown.width, shown.height);
        cairo_t* cr = cairo_create(surface);
        gtk_widget_draw(picture, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int pitch = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < shown.height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(pitch) * y);
            for (int x = 0; x < shown.width; ++x) shown.pixels.push_back(row[x] & 0xffffffu);
        }
        cairo_surface_destroy(surface);
    }
    EndDialog(dialog, IDCANCEL);
}

// The banner is bitmap 107, the one the Windows module carries, pixel for
// pixel at its own size.
TEST_F(SettingsDialog, BannerShowsTheModulesBitmapAtItsOwnSize) {
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> drawn =
        readBitmapFile(PYRELUME_RESOURCE_DIR "/banner.bmp", width, height);
    ASSERT_EQ(width, 270);
    ASSERT_EQ(height, 300);
    ShownPicture shown;
    dialogWhenShown(drawBannerControl, &shown);
    ASSERT_EQ(openSettingsDialog(), IDCANCEL);
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    EXPECT_EQ(shown.pixels, drawn);
}

struct Picture {
    std::string path;
    bool written;
    int width;
    int height;
};

void takePicture(HWND dialog, void* context) {
    Picture& picture = *static_cast<Picture*>(context);
    picture.written = writeDialogPicture(dialog, picture.path);
    GtkWidget* window = dialogWindowWidget(dialog);
    picture.width = gtk_widget_get_allocated_width(window);
    picture.height = gtk_widget_get_allocated_height(window);
    EndDialog(dialog, IDCANCEL);
}

// The dialog as GTK draws it, for a person to look at beside the Windows one.
TEST_F(SettingsDialog, PictureOfTheDialogAsDrawn) {
    Picture picture = {PYRELUME_PICTURE_DIR "/dialog_linux.png", false, 0, 0};
    std::remove(picture.path.c_str());
    dialogWhenShown(takePicture, &picture);
    ASSERT_EQ(openSettingsDialog(), IDCANCEL);
    EXPECT_TRUE(picture.written);
    struct stat file;
    EXPECT_EQ(stat(picture.path.c_str(), &file), 0);
    // 383 x 201 dialog units: at least the banner's 270 x 300 pixels fit.
    EXPECT_GT(picture.width, 383);
    EXPECT_GT(picture.height, 300);
    std::printf("dialog picture: %s (%d x %d)\n", picture.path.c_str(), picture.width,
                picture.height);
}

// Run with DISPLAY unset (a ctest entry of its own): the dialog cannot be
// made, the call fails cleanly and DisplayDialog still returns 1.
TEST(NoDisplay, DialogFailsCleanly) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "runs without an X server only";
    TemporaryConfig config;
    ASSERT_TRUE(config.ready());
    ASSERT_TRUE(storeRegistryText("Colours=2"));
    EXPECT_EQ(openSettingsDialog(), -1);
    EXPECT_EQ(DisplayDialog(nullptr, nullptr, 77), 1);
    EXPECT_EQ(engineInfo.engineFlags, 77);
    EXPECT_EQ(readRegistryText(), "Colours=2");
}

}  // namespace
