// The settings dialog: it loads the stored settings into `settings`, lets the
// scroll bars and the check box change them at once, and on OK reads the
// lists and stores every setting. Cancel stores nothing and undoes nothing.
// Which control edits which setting is the setting table's.
#include "settings/settings_dialog.h"

#include "settings/dialog_template.h"
#include "settings/help_page.h"
#include "settings/module_settings.h"
#include "settings/setting_table.h"

namespace {

void fillList(HWND dialog, const SettingEntry& list, int32_t selection) {
    for (int item = 0; item < list.itemCount; ++item) {
        SendDlgItemMessageA(dialog, list.controlId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(list.items[item]));
    }
    // A stored value outside the items leaves the list with no selection.
    SendDlgItemMessageA(dialog, list.controlId, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

int32_t listSelection(HWND dialog, const SettingEntry& list) {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, list.controlId, CB_GETCURSEL, 0, 0));
}

void setUpBar(HWND dialog, const SettingEntry& bar, int32_t value) {
    HWND handle = GetDlgItem(dialog, bar.controlId);
    SetScrollRange(handle, SB_CTL, bar.range.minimum, bar.range.maximum, FALSE);
    SetScrollPos(handle, SB_CTL, value, TRUE);
}

// The lists first, then the bars, then the check box, each kind in the
// table's order.
void showSettings(HWND dialog) {
    for (const SettingEntry& entry : settingTable) {
        if (entry.control == SettingControl::list) fillList(dialog, entry, settingValue(settings, entry));
    }
    for (const SettingEntry& entry : settingTable) {
        if (entry.control == SettingControl::bar) setUpBar(dialog, entry, settingValue(settings, entry));
    }
    for (const SettingEntry& entry : settingTable) {
        if (entry.control != SettingControl::checkBox) continue;
        CheckDlgButton(dialog, entry.controlId, settingValue(settings, entry) ? BST_CHECKED : BST_UNCHECKED);
    }
}

void takeListSelections(HWND dialog) {
    for (const SettingEntry& entry : settingTable) {
        if (entry.control == SettingControl::list) setSettingValue(settings, entry, listSelection(dialog, entry));
    }
}

const SettingEntry* settingEditedBy(int controlId, SettingControl control) {
    const SettingEntry* entry = findSettingForControl(controlId);
    return entry && entry->control == control ? entry : nullptr;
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
        showSettings(dialog);
        return TRUE;

    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        const SettingEntry* entry = settingEditedBy(GetDlgCtrlID(bar), SettingControl::bar);
        if (!entry) return FALSE;
        return scrollBar(settings.*entry->number, entry->range, wParam, bar);
    }

    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            takeListSelections(dialog);
            WriteSettings();
            EndDialog(dialog, IDOK);
            break;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
        case helpButtonId: openPage(helpPagePath()); break;
        case webPageButtonId:
        case bannerId: openPage(productWebAddress); break;
        default:
            // A check box ticks itself; its setting follows every click.
            if (const SettingEntry* box = settingEditedBy(id, SettingControl::checkBox)) {
                setSettingValue(settings, *box, settingValue(settings, *box) == 0 ? 1 : 0);
            }
            break;
        }
        return TRUE;
    }

    default: return FALSE;
    }
}
