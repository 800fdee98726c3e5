// The settings dialog's template and its control ids: the one description
// from which the Windows resource script is generated and the Linux dialog
// built. What each setting's control holds and says is in the setting table.
#pragma once
#include "platform/dialog_layout.h"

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

// A scroll bar's range (each bar's is in settings/setting_table.h, with the
// lists' items and every setting's texts); both bars move by the same steps.
struct ScrollRange {
    int minimum;
    int maximum;
};
constexpr int scrollLineStep = 1;
constexpr int scrollPageStep = 10;

// The maker's own page for the product, also the link button's caption.
constexpr char productWebAddress[] = "https://quillmoth.example/pyrelume/";
// Where the Windows installer puts the help page.
constexpr char windowsHelpPagePath[] = "c:\\program files\\quillmoth\\pyrelume\\readme.htm";
