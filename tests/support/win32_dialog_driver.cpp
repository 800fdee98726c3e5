/*
 * Plays single user actions on a settings dialog and reads back what its controls then show,
 * whether their texts fit and how the dialog looks as a picture. Scroll and command actions call
 * the dialog procedure directly and hand back its result, while clicks and picks are sent as
 * messages and keys and the close box are posted, taking effect only once a message loop runs. The
 * last two functions work on a dialog found by its title, using nothing but window messages, so it
 * may belong to another process.
 */
#include "tests/support/win32_dialog_driver.h"

#include <vector>

#include "host/win32/png_stored.h"
#include "tests/support/eventually.h"

int applyDialogAction(HWND dialog, DLGPROC procedure, const DialogAction& action) {
    HWND control = GetDlgItem(dialog, action.control);
    switch (action.kind) {
        case sendScroll:
            // The low word carries the scroll code and the high word the position, with the bar's
            // handle in lParam, as a real scroll bar control sends them.
            return static_cast<int>(procedure(dialog, WM_HSCROLL,
                                              MAKEWPARAM(action.code, action.position),
                                              reinterpret_cast<LPARAM>(control)));
        case sendCommand:
            return static_cast<int>(procedure(dialog, WM_COMMAND,
                                              MAKEWPARAM(action.control, action.code),
                                              reinterpret_cast<LPARAM>(control)));
        case click:
            SendMessageA(control, BM_CLICK, 0, 0);
            break;
        case pick:
            // CB_SETCURSEL changes the list without notifying its parent, so the CBN_SELCHANGE
            // that a user's pick causes has to be sent by hand.
            SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(action.position), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(action.control, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(control));
            break;
        // Posted because a sent key would go straight to the button's window procedure and bypass
        // the loop that translates dialog keys.
        case pressEnter:
        case pressEscape:
            // The dialog's loop turns them into OK and Cancel once it runs again.
            PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN,
                         action.kind == pressEnter ? VK_RETURN : VK_ESCAPE, 0);
            break;
        case closeBox:
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case noAction:
            break;
    }
    return resultNotChecked;
}

namespace {

// Gathers results across the enumeration: cut grows by each text that does not fit, while face is
// overwritten by each measured control and stays empty if none is measured.
struct TextCheck {
    std::vector<std::string> cut;
    std::string face;
};

// A check box's text starts after its box, some 12 dialog units in.
BOOL CALLBACK checkText(HWND control, LPARAM data) {
    auto& check = *reinterpret_cast<TextCheck*>(data);
    char className[32] = {};
    char text[128] = {};
    GetClassNameA(control, className, sizeof className);
    GetWindowTextA(control, text, sizeof text);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    // SS_LEFT is zero, so the type bits are masked out and compared; testing for a set bit could
    // not find it.
    const bool label = lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT;
    const bool checkBox = lstrcmpiA(className, "Button") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    if ((!label && !checkBox) || !text[0]) return TRUE;
    RECT client = {};
    GetClientRect(control, &client);
    if (checkBox) {
        // MapDialogRect scales by the dialog's own font: 12 horizontal units are 12/4 base widths,
        // so a base width of 6 pixels gives 18.
        RECT box = {0, 0, 12, 0};
        MapDialogRect(GetParent(control), &box);
        client.right -= box.right;
    }
    HDC dc = GetDC(control);
    // A fresh DC holds the system font, so without the control's own font the measurements would
    // be of different text.
    const HGDIOBJ original = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    char face[64] = {};
    GetTextFaceA(dc, sizeof face, face);
    check.face = face;
    // With DT_CALCRECT nothing is drawn. Wrapping makes the rectangle taller, and a single word
    // too long to wrap makes it wider, so both sides are tested below. At a line height of 13, a
    // text wrapped once needs 26 and is reported.
    RECT needed = {0, 0, client.right, 0};
    DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SIZE line = {};
    GetTextExtentPoint32A(dc, "Ag", 2, &line);
    SelectObject(dc, original);
    ReleaseDC(control, dc);
    if (needed.bottom > line.cy || needed.right > client.right) check.cut.push_back(text);
    return TRUE;
}

}  // namespace

std::vector<std::string> cutOffTexts(HWND dialog, std::string& fontFace) {
    TextCheck check;
    EnumChildWindows(dialog, checkText, reinterpret_cast<LPARAM>(&check));
    fontFace = check.face;
    return check.cut;
}

DialogView readDialogView(HWND dialog) {
    auto selection = [&](int list) {
        // CB_GETCURSEL gives -1 when nothing is selected, and that value is passed on as it is.
        return static_cast<int>(SendDlgItemMessageA(dialog, list, CB_GETCURSEL, 0, 0));
    };
    return {selection(fireResListId),
            selection(coloursListId),
            selection(burnStyleListId),
            GetScrollPos(GetDlgItem(dialog, burnDelayBarId), SB_CTL),
            GetScrollPos(GetDlgItem(dialog, burnSpeedBarId), SB_CTL),
            static_cast<int>(IsDlgButtonChecked(dialog, limitFpsCheckId))};
}

bool writeDialogPicture(HWND dialog, const std::string& path) {
    // RDW_UPDATENOW has the dialog and its children painted before the call returns, so the copy
    // below does not catch a stale or half drawn window.
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect;
    GetWindowRect(dialog, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC windowDc = GetWindowDC(dialog);
    HDC memory = CreateCompatibleDC(windowDc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool written = false;
    if (bitmap && bits) {
        HGDIOBJ original = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
        // Rows of 32-bit pixels need no padding, so one index runs over the whole picture. The
        // source stores blue first: for pixel 1, red moves from byte 6 to byte 3 of the output.
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        const auto* bgrx = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            rgb[i * 3] = bgrx[i * 4 + 2];
            rgb[i * 3 + 1] = bgrx[i * 4 + 1];
            rgb[i * 3 + 2] = bgrx[i * 4];
        }
        written = writeStoredPng(path, width, height, rgb.data());
        // A bitmap cannot be deleted while it is selected into a DC, so the original goes back
        // first.
        SelectObject(memory, original);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(dialog, windowDc);
    return written;
}

HWND waitForOtherSettingsDialog(double seconds) {
    HWND dialog = nullptr;
    eventually(
        [&] {
            dialog = FindWindowA(nullptr, settingsDialogTemplate.caption);
            return dialog && IsWindowVisible(dialog);
        },
        seconds);
    // The outcome of the wait is not kept, so visibility is asked again here; this also turns a
    // found but still hidden window into null.
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

void changeOtherSettingsDialogAndOk(HWND dialog) {
    // Each sent message returns only after the dialog has handled it, so all the changes are in
    // place before OK is clicked.
    SendDlgItemMessageA(dialog, coloursListId, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, burnSpeedBarId)));
    // A click toggles the box, so the LimitFPS=0 that the header expects relies on it being
    // checked beforehand.
    SendMessageA(GetDlgItem(dialog, limitFpsCheckId), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}
