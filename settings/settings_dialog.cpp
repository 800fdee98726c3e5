// The settings dialog: it loads the stored settings into `settings`, lets the
// scroll bars and the check box change them at once, and on OK reads the
// three lists and stores all six. Cancel stores nothing and undoes nothing.
#include "settings/settings_dialog.h"

#include "settings/dialog_template.h"
#include "settings/help_page.h"
#include "settings/module_settings.h"
#include "settings/setting_table.h"

namespace {

void fillList(HWND dialog, const DialogList& list, int32_t selection) {
    for (int item = 0; item < list.count; ++item) {
        SendDlgItemMessageA(dialog, list.controlId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(list.items[item]));
    }
    // A stored value outside the items leaves the list with no selection.
    SendDlgItemMessageA(dialog, list.controlId, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

int32_t listSelection(HWND dialog, const DialogList& list) {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, list.controlId, CB_GETCURSEL, 0, 0));
}

void setUpBar(HWND dialog, int id, ScrollRange range, int32_t value) {
    HWND bar = GetDlgItem(dialog, id);
    SetScrollRange(bar, SB_CTL, range.minimum, range.maximum, FALSE);
    SetScrollPos(bar, SB_CTL, value, TRUE);
}

INT_PTR scrollBar(int32_t& setting, ScrollRange range, WPARAM wParam, HWND bar) {
    return ScrollSetting(setting, range.minimum, range.maximum, wParam, bar) == 1 ? TRUE : FALSE;
}

// Shown normally: a page opened hidden would never reach the user.
void openPage(const char* page) {
    ShellExecuteA(nullptr, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

int ScrollSetting(int32_t& setting, int32_t minimum, int32_t maximum, WPARAM wParam, HWND bar) {
    // Wide arithmetic: the registry may hold any 32-bit value, and a step
    // from near either end must clamp rather than wrap.
    int64_t value = setting;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: value -= scrollLineStep; break;
    case SB_LINERIGHT: value += scrollLineStep; break;
    case SB_PAGELEFT: value -= scrollPageStep; break;
    case SB_PAGERIGHT: value += scrollPageStep; break;
    case SB_THUMBPOSITION: value = HIWORD(wParam); break;
    case SB_THUMBTRACK:
    case SB_ENDSCROLL: return 1;
    case SB_LEFT: value = minimum; break;
    case SB_RIGHT: value = maximum; break;
    default: break;
    }
    if (value <= minimum) value = minimum;
    if (value >= maximum) value = maximum;
    setting = static_cast<int32_t>(value);
    SetScrollPos(bar, SB_CTL, setting, TRUE);
    return 0;
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        ReadSettings();
        fillList(dialog, fireResList, settings.fireRes);
        fillList(dialog, coloursList, settings.colours);
        fillList(dialog, burnStyleList, settings.burnStyle);
        for (const SettingEntry& entry : settingTable) {
            if (entry.barId) setUpBar(dialog, entry.barId, entry.range, settingValue(settings, entry));
        }
        CheckDlgButton(dialog, limitFpsCheckId, settings.limitFps ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;

    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        const SettingEntry* entry = findSettingForBar(GetDlgCtrlID(bar));
        if (!entry) return FALSE;
        return scrollBar(settings.*entry->number, entry->range, wParam, bar);
    }

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            settings.fireRes = listSelection(dialog, fireResList);
            settings.colours = listSelection(dialog, coloursList);
            settings.burnStyle = listSelection(dialog, burnStyleList);
            WriteSettings();
            EndDialog(dialog, IDOK);
            break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case helpButtonId: openPage(helpPagePath()); break;
        case webPageButtonId:
        case bannerId: openPage(productWebAddress); break;
        // The box ticks itself; the setting follows every click.
        case limitFpsCheckId: settings.limitFps = settings.limitFps == 0 ? 1 : 0; break;
        default: break;
        }
        return TRUE;

    default: return FALSE;
    }
}
