// Template 2003. The texts that go with a setting (its label, a bar's end
// labels, the check box's caption) are the setting table's.
#include "settings/dialog_template.h"

#include "settings/setting_table.h"

namespace {

constexpr const SettingEntry& editedBy(int controlId) { return *findSettingForControl(controlId); }

// Part of every control's style below: without WS_VISIBLE a control would be created hidden.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;
constexpr DWORD pushButton = child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD label = child | SS_LEFT | WS_GROUP;
// A drop-down list accepts no typed text, so the selection is always an item's index or none.
constexpr DWORD list = child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD horizontalBar = child | SBS_HORZ;

constexpr DialogControl settingsControls[] = {
    {IDOK, "BUTTON", child | BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 0, 206, 172, 50, 14},
    {IDCANCEL, "BUTTON", pushButton, "Cancel", 0, 259, 172, 50, 14},
    {helpButtonId, "BUTTON", pushButton, "Help", 0, 312, 172, 50, 14},
    {webPageButtonId, "BUTTON", pushButton, productWebAddress, 0, 206, 153, 156, 14},
    {limitFpsCheckId, "BUTTON", child | BS_AUTOCHECKBOX | WS_TABSTOP,
     editedBy(limitFpsCheckId).label, 0, 206, 71, 112, 10},
    {burnDelayBarId, "SCROLLBAR", horizontalBar, nullptr, 0, 206, 94, 156, 11},
    {-1, "STATIC", label, editedBy(burnDelayBarId).label, 0, 239, 85, 90, 8},
    {-1, "STATIC", label, editedBy(burnDelayBarId).highLabel, 0, 300, 106, 63, 8},
    {-1, "STATIC", label, editedBy(burnDelayBarId).lowLabel, 0, 205, 106, 56, 8},
    {burnSpeedBarId, "SCROLLBAR", horizontalBar, nullptr, 0, 206, 128, 156, 11},
    {-1, "STATIC", label, editedBy(burnSpeedBarId).label, 0, 263, 118, 38, 8},
    {-1, "STATIC", label, editedBy(burnSpeedBarId).lowLabel, 0, 206, 139, 16, 8},
    {-1, "STATIC", label, editedBy(burnSpeedBarId).highLabel, 0, 348, 139, 16, 8},
    {bannerId, "STATIC", child | SS_BITMAP | SS_NOTIFY | SS_SUNKEN | WS_BORDER, nullptr,
     bannerBitmapId, 7, 7, 183, 187},
    {fireResListId, "COMBOBOX", list, nullptr, 0, 271, 15, 82, 65},
    {-1, "STATIC", label, editedBy(fireResListId).label, 0, 217, 17, 50, 8},
    {coloursListId, "COMBOBOX", list, nullptr, 0, 271, 33, 82, 58},
    {-1, "STATIC", label, editedBy(coloursListId).label, 0, 230, 36, 36, 8},
    {burnStyleListId, "COMBOBOX", list, nullptr, 0, 271, 51, 82, 57},
    {-1, "STATIC", label, editedBy(burnStyleListId).label, 0, 231, 54, 35, 8},
};

// The checks below read texts but never compare a pointer with null: a
// sanitizing build cannot weigh that at compile time. A static text (id -1)
// and a check box always carry a caption.
constexpr bool sameText(const char* a, const char* b) {
    int i = 0;
    while (a[i] != '\0' && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

constexpr const char* classFor(SettingControl control) {
    return control == SettingControl::list  ? "COMBOBOX"
           : control == SettingControl::bar ? "SCROLLBAR"
                                            : "BUTTON";
}

// Where the static text is shown in the template; -1 when it is not, or twice.
constexpr int textX(const char* text) {
    int x = -1;
    int seen = 0;
    for (const DialogControl& control : settingsControls) {
        if (control.id == -1 && sameText(control.caption, text)) {
            x = control.x;
            ++seen;
        }
    }
    return seen == 1 ? x : -1;
}

// The setting's control is in the template once, of its kind, with its
// label shown, and a bar's low end label left of its high end label.
constexpr bool shownAsDeclared(const SettingEntry& entry) {
    int seen = 0;
    for (const DialogControl& control : settingsControls) {
        if (control.id != entry.controlId) continue;
        ++seen;
        if (!sameText(control.className, classFor(entry.control))) return false;
        if (entry.control != SettingControl::checkBox) continue;
        // A check box's label is its own caption.
        const bool autoCheckBox = (control.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
        if (!autoCheckBox || !sameText(control.caption, entry.label)) return false;
    }
    if (seen != 1) return false;
    if (entry.control != SettingControl::checkBox && textX(entry.label) < 0) return false;
    return entry.control != SettingControl::bar || (textX(entry.lowLabel) >= 0 &&
                                                     textX(entry.lowLabel) < textX(entry.highLabel));
}

constexpr bool everySettingShown() {
    for (const SettingEntry& entry : settingTable) {
        if (!shownAsDeclared(entry)) return false;
    }
    return true;
}
static_assert(everySettingShown(), "the template shows each setting's control and texts as settingTable has them");

}  // namespace

const DialogTemplate settingsDialogTemplate = {
    settingsDialogId,
    "Pyrelume Settings",
    8,
    "MS Sans Serif",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND | DS_CENTER | DS_SETFONT,
    0,
    0,
    383,
    201,
    settingsControls,
    settingtext::countOf(settingsControls),
};

// The result points to a static object, so the caller must not free it.
const DialogTemplate* findDialogTemplate(int id) {
    return id == settingsDialogId ? &settingsDialogTemplate : nullptr;
}
