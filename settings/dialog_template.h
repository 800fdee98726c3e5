// The settings dialog's template and contents: the one description from
// which the Windows resource script is generated and the Linux dialog built.
#pragma once
#include "platform/win32_api.h"

// One control of a dialog template, in dialog units.
struct DialogControl {
    int id;                 // -1: a static text the code never addresses
    const char* className;  // "BUTTON", "SCROLLBAR", "STATIC" or "COMBOBOX"
    DWORD style;            // every style bit, WS_CHILD and WS_VISIBLE included
    const char* caption;    // nullptr: none
    int bitmapId;           // nonzero: the control shows this bitmap resource
    int x, y, width, height;
};

// A dialog template: no menu, no extended style, the standard dialog class.
struct DialogTemplate {
    int id;
    const char* caption;
    int fontPoints;
    const char* fontFace;
    DWORD style;
    int x, y, width, height;
    const DialogControl* controls;  // in template order, which is the tab order
    int controlCount;
};

constexpr int settingsDialogId = 2003;
constexpr int bannerBitmapId = 107;

// Control ids besides IDOK (1) and IDCANCEL (2).
constexpr int helpButtonId = 1001;
constexpr int webPageButtonId = 1002;
constexpr int limitFpsCheckId = 1003;
constexpr int burnDelayBarId = 1005;
constexpr int burnSpeedBarId = 1006;
constexpr int bannerId = 1007;
constexpr int fireResListId = 1008;
constexpr int coloursListId = 1009;
constexpr int burnStyleListId = 1010;

extern const DialogTemplate settingsDialogTemplate;

// The template with this id among the module's resources, or null.
const DialogTemplate* findDialogTemplate(int id);

// A list's items in order: an item's index is the setting's value.
struct DialogList {
    int controlId;
    const char* const* items;
    int count;
};
extern const DialogList fireResList;
extern const DialogList coloursList;
extern const DialogList burnStyleList;

// A scroll bar's range; both bars move by the same steps.
struct ScrollRange {
    int minimum;
    int maximum;
};
constexpr ScrollRange burnDelayRange = {2, 50};
constexpr ScrollRange burnSpeedRange = {5, 70};
constexpr int scrollLineStep = 1;
constexpr int scrollPageStep = 10;

// The maker's own page for the product, also the link button's caption.
constexpr char productWebAddress[] = "https://quillmoth.example/pyrelume/";
// Where the Windows installer puts the help page.
constexpr char windowsHelpPagePath[] = "c:\\program files\\quillmoth\\pyrelume\\readme.htm";
