// Template 2003 and the lists the settings dialog fills.
#include "settings/dialog_template.h"

namespace {

// Part of every control's style below: without WS_VISIBLE a control would be created hidden.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;
constexpr DWORD pushButton = child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD label = child | SS_LEFT | WS_GROUP;
// A drop-down list accepts no typed text, so the selection is always an item's index or none.
constexpr DWORD list = child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD horizontalBar = child | SBS_HORZ;

// Each row holds id, class, style, caption, bitmap id, then x, y, width and height in dialog
// units. Row order is also the order in which Tab moves between controls. Labels share the id -1
// because no code looks them up. SS_NOTIFY makes the banner report clicks, which the dialog
// procedure answers by opening the web page. A combo box's height includes its dropped-down part.
const DialogControl settingsControls[] = {
    {IDOK, "BUTTON", child | BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 0, 206, 172, 50, 14},
    {IDCANCEL, "BUTTON", pushButton, "Cancel", 0, 259, 172, 50, 14},
    {helpButtonId, "BUTTON", pushButton, "Help", 0, 312, 172, 50, 14},
    {webPageButtonId, "BUTTON", pushButton, productWebAddress, 0, 206, 153, 156, 14},
    {limitFpsCheckId, "BUTTON", child | BS_AUTOCHECKBOX | WS_TABSTOP,
     "Limit to 60 Frames Per Second", 0, 206, 71, 112, 10},
    {burnDelayBarId, "SCROLLBAR", horizontalBar, nullptr, 0, 206, 94, 156, 11},
    {-1, "STATIC", label, "Delay Between New Flames", 0, 239, 85, 90, 8},
    {-1, "STATIC", label, "I can't find a match!", 0, 300, 106, 63, 8},
    {-1, "STATIC", label, "I'm a pyromaniac!", 0, 205, 106, 56, 8},
    {burnSpeedBarId, "SCROLLBAR", horizontalBar, nullptr, 0, 206, 128, 156, 11},
    {-1, "STATIC", label, "Burn Speed", 0, 263, 118, 38, 8},
    {-1, "STATIC", label, "Slow", 0, 206, 139, 16, 8},
    {-1, "STATIC", label, "Fast", 0, 348, 139, 16, 8},
    {bannerId, "STATIC", child | SS_BITMAP | SS_NOTIFY | SS_SUNKEN | WS_BORDER, nullptr,
     bannerBitmapId, 7, 7, 183, 187},
    {fireResListId, "COMBOBOX", list, nullptr, 0, 271, 15, 82, 65},
    {-1, "STATIC", label, "Fire Resolution:", 0, 217, 17, 50, 8},
    {coloursListId, "COMBOBOX", list, nullptr, 0, 271, 33, 82, 58},
    {-1, "STATIC", label, "Fire Colour:", 0, 230, 36, 36, 8},
    {burnStyleListId, "COMBOBOX", list, nullptr, 0, 271, 51, 82, 57},
    {-1, "STATIC", label, "Burn Style:", 0, 231, 54, 35, 8},
};

// Reordering these items would change what already stored numbers mean. The one marked as default
// sits at index 1, the fallback for FireRes in the setting table.
const char* const fireResItems[] = {"Low", "Medium (Default)", "High"};
const char* const coloursItems[] = {"Normal", "Blue", "Green", "Purple/Pink"};
const char* const burnStyleItems[] = {"Background Melt", "Simple Burn", "Layered Burn",
                                      "Burn On, Burn Off", "Random"};

// Takes the array by reference so that its length is deduced; a plain pointer does not compile.
template <typename T, int n>
constexpr int countOf(T (&)[n]) {
    return n;
}

}  // namespace

// DS_CENTER places the window, so the zero x and y do not matter. DS_SETFONT goes with the font
// fields, 8 point MS Sans Serif.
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
    countOf(settingsControls),
};

const DialogList fireResList = {fireResListId, fireResItems, countOf(fireResItems)};
const DialogList coloursList = {coloursListId, coloursItems, countOf(coloursItems)};
const DialogList burnStyleList = {burnStyleListId, burnStyleItems, countOf(burnStyleItems)};

// The result points to a static object, so the caller must not free it.
const DialogTemplate* findDialogTemplate(int id) {
    return id == settingsDialogId ? &settingsDialogTemplate : nullptr;
}
