// The settings dialog's behaviours as plain data, so that the Linux tests
// and the Windows test program drive the very same table.
//
// Each case stores registry values, opens the dialog, applies its actions,
// checks what the controls show, closes the dialog one way or another, and
// checks the settings in memory, the registry, the shell requests and what
// the dialog shows when it is opened again.
//
// Registry contents are written as text: the present values among the six,
// in the order the dialog stores them, e.g. "Colours=9 LimitFPS=0"; an
// empty text means none of them is stored.
#pragma once
#include <cstdint>
#include <ostream>

#include "platform/win32_api.h"
#include "settings/dialog_template.h"
#include "settings/module_settings.h"

// Describes whole dialog sessions as constants: small constexpr helpers build the actions, and the
// table combines them with the expected views, settings and registry text. noAction comes first so
// that its value is zero; the array elements a case leaves out are zero-initialised and so end its
// list. The same six numbers appear in three orders, one for the controls, one for ModuleSettings
// and one for the registry text, so a literal cannot be moved from one to another unchanged.
enum DialogActionKind : int {
    noAction,     // ends a case's action list
    sendScroll,   // WM_HSCROLL from bar `control`: MAKEWPARAM(code, position), the bar's handle
    sendCommand,  // WM_COMMAND: MAKEWPARAM(control, code), the control's handle
    click,        // the user clicks button or check box `control`
    pick,         // the user picks item `position` of list `control`
    pressEnter,
    pressEscape,
    closeBox,     // the title bar's close box
};

// Lies outside TRUE and FALSE, the results the table pins. expectActionResults then skips the
// comparison, but still requires an entry in the results for that action.
constexpr int resultNotChecked = -1;

// Which fields count depends on kind; the helpers in dialogcase set the others to zero. An
// all-zero element is a noAction.
struct DialogAction {
    DialogActionKind kind;
    // A control's id, and 0 for the keys and the close box, which belong to no control.
    int control;
    int code;      // scroll code or notification code
    // Zero except for picks and thumb messages. The thumb position is read as an unsigned 16-bit
    // number: 65535 on the speed bar clamps to 70 and 32768 on the delay bar to 50, where signed
    // readings would be negative and end at the lower bounds.
    int position;  // thumb position or list item
    // For scrolls the table expects FALSE from codes that step, jump or are unknown, and TRUE from
    // SB_THUMBTRACK and SB_ENDSCROLL, which leave the setting alone. Clicks, picks and keys carry
    // resultNotChecked.
    int result;    // the dialog procedure's result for a sent message
};

// What the controls show: list selections (-1: none), thumb positions and
// the check box (1 ticked).
struct DialogView {
    // A stored value with no matching item leaves the list unselected, and OK then stores that -1:
    // FireRes=3 opens as -1 and is saved as FireRes=-1.
    int fireResList;
    int coloursList;
    int burnStyleList;
    // Ranges from 2 to 50. The delay comes before the speed here, the reverse of ModuleSettings.
    int burnDelayBar;
    // Ranges from 5 to 70 and may differ from the setting behind it. A stored BurnSpeed of 100
    // shows as 70, yet OK without scrolling stores 100 again; one line left makes it 99, which
    // clamps to 70.
    int burnSpeedBar;
    // What the box shows, not the setting. A WM_COMMAND sent for it flips the setting but leaves
    // the tick, so the case that sends one expects 1 here and limitFps 0 afterwards.
    int limitFpsCheck;
};

// Compared and printed by the tests' checks.
inline bool operator==(const DialogView& a, const DialogView& b) {
    // A field added to DialogView must be added here too, or views that differ in it would compare
    // equal.
    return a.fireResList == b.fireResList && a.coloursList == b.coloursList &&
           a.burnStyleList == b.burnStyleList && a.burnDelayBar == b.burnDelayBar &&
           a.burnSpeedBar == b.burnSpeedBar && a.limitFpsCheck == b.limitFpsCheck;
}

inline std::ostream& operator<<(std::ostream& out, const DialogView& view) {
    // Prints in field order, so a failure message can be laid beside the literals in the table.
    return out << "lists " << view.fireResList << " " << view.coloursList << " "
               << view.burnStyleList << ", bars " << view.burnDelayBar << " " << view.burnSpeedBar
               << ", check " << view.limitFpsCheck;
}

// The longest case uses seven. A case that filled all eight would have no noAction at its end, so
// a loop over the actions must stop at the array's end as well. A ninth would not compile.
constexpr int maxDialogActions = 8;

struct DialogCase {
    const char* name;
    // Values missing from this text open at their defaults: "BurnDelay=7" alone shows speed 20 and
    // the limit ticked.
    const char* storedBefore;
    DialogAction actions[maxDialogActions];
    // Scroll steps add up from the setting, 1 for a line and 10 for a page. From 20, a line right
    // and a page left give delay 11; a page right and a line left give speed 29. Steps near the
    // ends of the 32-bit range must clamp and not wrap: BurnSpeed=2147483647 and a line right
    // gives 70.
    DialogView view;             // after the actions
    DialogAction closeWith;      // a click on OK or Cancel, Enter, Escape or the close box
    // Scrolls and check box clicks change the settings at once and Cancel does not take them back,
    // while list picks arrive only with OK. In the case that cancels after changes, speed 5, delay
    // 20 and limit 1 stay in memory, but fireRes is still 2 although item 0 was picked.
    ModuleSettings settingsAfter;  // fireRes, burnStyle, colours, burnSpeed, burnDelay, limitFps
    // OK and Enter write all six values, even those that were absent before. Cancel, Escape and
    // the close box leave the text equal to storedBefore.
    const char* storedAfter;
    // The button and the banner both count, whatever the notification code: two button commands,
    // with codes 0 and 5, and one from the banner make 3.
    int webPageOpens;
    int helpPageOpens;
    // Opening reads the registry again, so changes kept only in memory vanish: after Escape with
    // delay 8 in the settings and 7 stored, the bar shows 7.
    DialogView reopened;
};

// Registry value names in the order the dialog stores them.
constexpr const char* storedSettingNames[] = {"FireRes",   "Colours",   "BurnSpeed",
                                              "BurnStyle", "BurnDelay", "LimitFPS"};

namespace dialogcase {

// The result comes before the position, unlike in DialogAction, so that the position can default
// to 0 for the codes that ignore it. A scroll naming a control that is no bar expects FALSE and no
// change.
constexpr DialogAction scroll(int bar, int code, int result, int position = 0) {
    return {sendScroll, bar, code, position, result};
}
// TRUE is pinned for every command, including one from an id that no control has.
constexpr DialogAction command(int id, int notification) {
    return {sendCommand, id, notification, 0, TRUE};
}
// Stands for a real click, so a check box changes its tick along with the setting, which a sent
// command does not do.
constexpr DialogAction clickOn(int id) { return {click, id, 0, 0, resultNotChecked}; }
// Items count from 0, and the index is also the number stored on OK: item 3 of the colours list
// becomes Colours=3.
constexpr DialogAction pickItem(int list, int item) {
    return {pick, list, 0, item, resultNotChecked};
}

constexpr DialogAction closeOk = clickOn(IDOK);
constexpr DialogAction closeCancel = clickOn(IDCANCEL);
// Expected to end like closeOk, whereas escapeKey and closeBoxClick end like closeCancel.
constexpr DialogAction enterKey = {pressEnter, 0, 0, 0, resultNotChecked};
constexpr DialogAction escapeKey = {pressEscape, 0, 0, 0, resultNotChecked};
constexpr DialogAction closeBoxClick = {closeBox, 0, 0, 0, resultNotChecked};

// Has the same digits as defaultSettings only because the defaults coincide where the orders
// differ: both lists that trade places are 0 and both bars are 20.
constexpr DialogView defaultView = {1, 0, 0, 20, 20, 1};
constexpr ModuleSettings defaultSettings = {1, 0, 0, 20, 20, 1};
// The text OK leaves when nothing was changed, in the order of storedSettingNames. A changed
// default must be altered here and in both constants above.
constexpr const char* defaultsStored =
    "FireRes=1 Colours=0 BurnSpeed=20 BurnStyle=0 BurnDelay=20 LimitFPS=1";

}  // namespace dialogcase

// clang-format off
inline const DialogCase dialogCases[] = {
    {"DefaultsOnOpenAndOkStoresThem", "",
     {},
     dialogcase::defaultView, dialogcase::closeOk, dialogcase::defaultSettings,
     dialogcase::defaultsStored, 0, 0, dialogcase::defaultView},

    {"CancelWithNothingStoredStoresNothing", "",
     {},
     dialogcase::defaultView, dialogcase::closeCancel, dialogcase::defaultSettings,
     "", 0, 0, dialogcase::defaultView},

    {"StoredColoursNineOpensUnselectedAndOkStoresMinusOne", "Colours=9",
     {},
     {1, -1, 0, 20, 20, 1}, dialogcase::closeOk, {1, 0, -1, 20, 20, 1},
     "FireRes=1 Colours=-1 BurnSpeed=20 BurnStyle=0 BurnDelay=20 LimitFPS=1", 0, 0,
     {1, -1, 0, 20, 20, 1}},

    {"OtherListsOutOfRangeStoreMinusOne", "FireRes=3 BurnStyle=-2",
     {},
     {-1, 0, -1, 20, 20, 1}, dialogcase::closeOk, {-1, -1, 0, 20, 20, 1},
     "FireRes=-1 Colours=0 BurnSpeed=20 BurnStyle=-1 BurnDelay=20 LimitFPS=1", 0, 0,
     {-1, 0, -1, 20, 20, 1}},

    {"StoredBurnSpeedHundredKeptUntilScrolled", "BurnSpeed=100",
     {},
     {1, 0, 0, 20, 70, 1}, dialogcase::closeOk, {1, 0, 0, 100, 20, 1},
     "FireRes=1 Colours=0 BurnSpeed=100 BurnStyle=0 BurnDelay=20 LimitFPS=1", 0, 0,
     {1, 0, 0, 20, 70, 1}},

    {"StoredBurnSpeedHundredLineLeftGivesSeventy", "BurnSpeed=100",
     {dialogcase::scroll(burnSpeedBarId, SB_LINELEFT, FALSE)},
     {1, 0, 0, 20, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 20, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=20 LimitFPS=1", 0, 0,
     {1, 0, 0, 20, 70, 1}},

    {"PageAndLineStepsStopAtTheEnds", "BurnSpeed=65 BurnDelay=2",
     {dialogcase::scroll(burnSpeedBarId, SB_PAGERIGHT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_LINELEFT, FALSE)},
     {1, 0, 0, 2, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 2, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=2 LimitFPS=1", 0, 0,
     {1, 0, 0, 2, 70, 1}},

    {"LineAndPageStepsInsideTheRange", "",
     {dialogcase::scroll(burnDelayBarId, SB_LINERIGHT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_PAGELEFT, FALSE),
      dialogcase::scroll(burnSpeedBarId, SB_PAGERIGHT, FALSE),
      dialogcase::scroll(burnSpeedBarId, SB_LINELEFT, FALSE)},
     {1, 0, 0, 11, 29, 1}, dialogcase::closeOk, {1, 0, 0, 29, 11, 1},
     "FireRes=1 Colours=0 BurnSpeed=29 BurnStyle=0 BurnDelay=11 LimitFPS=1", 0, 0,
     {1, 0, 0, 11, 29, 1}},

    {"ThumbTrackingChangesNothing", "",
     {dialogcase::scroll(burnSpeedBarId, SB_THUMBTRACK, TRUE, 40),
      dialogcase::scroll(burnDelayBarId, SB_THUMBTRACK, TRUE, 3),
      dialogcase::scroll(burnSpeedBarId, SB_ENDSCROLL, TRUE)},
     dialogcase::defaultView, dialogcase::closeOk, dialogcase::defaultSettings,
     dialogcase::defaultsStored, 0, 0, dialogcase::defaultView},

    {"ThumbReleaseSetsTheThumbPosition", "",
     {dialogcase::scroll(burnSpeedBarId, SB_THUMBTRACK, TRUE, 40),
      dialogcase::scroll(burnSpeedBarId, SB_THUMBPOSITION, FALSE, 40),
      dialogcase::scroll(burnSpeedBarId, SB_ENDSCROLL, TRUE),
      dialogcase::scroll(burnDelayBarId, SB_THUMBPOSITION, FALSE, 33)},
     {1, 0, 0, 33, 40, 1}, dialogcase::closeOk, {1, 0, 0, 40, 33, 1},
     "FireRes=1 Colours=0 BurnSpeed=40 BurnStyle=0 BurnDelay=33 LimitFPS=1", 0, 0,
     {1, 0, 0, 33, 40, 1}},

    {"LeftAndRightEndsGiveTheBounds", "",
     {dialogcase::scroll(burnSpeedBarId, SB_LEFT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_RIGHT, FALSE)},
     {1, 0, 0, 50, 5, 1}, dialogcase::closeOk, {1, 0, 0, 5, 50, 1},
     "FireRes=1 Colours=0 BurnSpeed=5 BurnStyle=0 BurnDelay=50 LimitFPS=1", 0, 0,
     {1, 0, 0, 50, 5, 1}},

    {"RightAndLeftEndsGiveTheBounds", "",
     {dialogcase::scroll(burnSpeedBarId, SB_RIGHT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_LEFT, FALSE)},
     {1, 0, 0, 2, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 2, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=2 LimitFPS=1", 0, 0,
     {1, 0, 0, 2, 70, 1}},

    {"UnknownScrollCodeClampsInPlace", "BurnSpeed=100 BurnDelay=1",
     {dialogcase::scroll(burnSpeedBarId, 9, FALSE),
      dialogcase::scroll(burnDelayBarId, 0x7fff, FALSE)},
     {1, 0, 0, 2, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 2, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=2 LimitFPS=1", 0, 0,
     {1, 0, 0, 2, 70, 1}},

    {"StoredValuesAtTheEndsOfTheRangeDoNotOverflow",
     "BurnSpeed=2147483647 BurnDelay=-2147483648",
     {dialogcase::scroll(burnSpeedBarId, SB_LINERIGHT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_PAGELEFT, FALSE)},
     {1, 0, 0, 2, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 2, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=2 LimitFPS=1", 0, 0,
     {1, 0, 0, 2, 70, 1}},

    {"PageStepsFromTheEndsOfTheRangeDoNotOverflow",
     "BurnSpeed=2147483640 BurnDelay=-2147483645",
     {dialogcase::scroll(burnSpeedBarId, SB_PAGERIGHT, FALSE),
      dialogcase::scroll(burnDelayBarId, SB_PAGELEFT, FALSE)},
     {1, 0, 0, 2, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 2, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=2 LimitFPS=1", 0, 0,
     {1, 0, 0, 2, 70, 1}},

    {"ThumbPositionIsAnUnsignedSixteenBitNumber", "",
     {dialogcase::scroll(burnSpeedBarId, SB_THUMBPOSITION, FALSE, 65535),
      dialogcase::scroll(burnDelayBarId, SB_THUMBPOSITION, FALSE, 32768)},
     {1, 0, 0, 50, 70, 1}, dialogcase::closeOk, {1, 0, 0, 70, 50, 1},
     "FireRes=1 Colours=0 BurnSpeed=70 BurnStyle=0 BurnDelay=50 LimitFPS=1", 0, 0,
     {1, 0, 0, 50, 70, 1}},

    {"CancelAfterChangesLeavesTheRegistryAsItWas",
     "FireRes=2 Colours=1 BurnSpeed=30 BurnStyle=3 BurnDelay=10 LimitFPS=0",
     {dialogcase::scroll(burnDelayBarId, SB_PAGERIGHT, FALSE),
      dialogcase::scroll(burnSpeedBarId, SB_LEFT, FALSE),
      dialogcase::clickOn(limitFpsCheckId),
      dialogcase::pickItem(fireResListId, 0)},
     {0, 1, 3, 20, 5, 1}, dialogcase::closeCancel, {2, 3, 1, 5, 20, 1},
     "FireRes=2 Colours=1 BurnSpeed=30 BurnStyle=3 BurnDelay=10 LimitFPS=0", 0, 0,
     {2, 1, 3, 10, 30, 0}},

    {"CheckBoxClickedTwiceKeepsItsSetting", "LimitFPS=0",
     {dialogcase::clickOn(limitFpsCheckId), dialogcase::clickOn(limitFpsCheckId)},
     {1, 0, 0, 20, 20, 0}, dialogcase::closeOk, {1, 0, 0, 20, 20, 0},
     "FireRes=1 Colours=0 BurnSpeed=20 BurnStyle=0 BurnDelay=20 LimitFPS=0", 0, 0,
     {1, 0, 0, 20, 20, 0}},

    {"CheckBoxClickedOnceClearsTheLimit", "",
     {dialogcase::clickOn(limitFpsCheckId)},
     {1, 0, 0, 20, 20, 0}, dialogcase::closeOk, {1, 0, 0, 20, 20, 0},
     "FireRes=1 Colours=0 BurnSpeed=20 BurnStyle=0 BurnDelay=20 LimitFPS=0", 0, 0,
     {1, 0, 0, 20, 20, 0}},

    {"PickedItemsAreStoredOnOk", "",
     {dialogcase::pickItem(fireResListId, 2),
      dialogcase::pickItem(coloursListId, 3),
      dialogcase::pickItem(burnStyleListId, 4)},
     {2, 3, 4, 20, 20, 1}, dialogcase::closeOk, {2, 4, 3, 20, 20, 1},
     "FireRes=2 Colours=3 BurnSpeed=20 BurnStyle=4 BurnDelay=20 LimitFPS=1", 0, 0,
     {2, 3, 4, 20, 20, 1}},

    {"CommandsOpenPagesAndToggleWhateverTheirCode", "",
     {dialogcase::command(webPageButtonId, 0),
      dialogcase::command(bannerId, 0),
      dialogcase::command(webPageButtonId, 5),
      dialogcase::command(helpButtonId, 0),
      dialogcase::command(limitFpsCheckId, 7),
      dialogcase::command(4242, 0),
      dialogcase::scroll(coloursListId, SB_LINELEFT, FALSE)},
     dialogcase::defaultView, dialogcase::closeCancel, {1, 0, 0, 20, 20, 0},
     "", 3, 1, dialogcase::defaultView},

    {"EnterIsOk", "BurnDelay=7",
     {dialogcase::scroll(burnDelayBarId, SB_LINERIGHT, FALSE)},
     {1, 0, 0, 8, 20, 1}, dialogcase::enterKey, {1, 0, 0, 20, 8, 1},
     "FireRes=1 Colours=0 BurnSpeed=20 BurnStyle=0 BurnDelay=8 LimitFPS=1", 0, 0,
     {1, 0, 0, 8, 20, 1}},

    {"EscapeIsCancel", "BurnDelay=7",
     {dialogcase::scroll(burnDelayBarId, SB_LINERIGHT, FALSE)},
     {1, 0, 0, 8, 20, 1}, dialogcase::escapeKey, {1, 0, 0, 20, 8, 1},
     "BurnDelay=7", 0, 0,
     {1, 0, 0, 7, 20, 1}},

    {"CloseBoxIsCancel", "BurnDelay=7",
     {dialogcase::scroll(burnDelayBarId, SB_LINERIGHT, FALSE)},
     {1, 0, 0, 8, 20, 1}, dialogcase::closeBoxClick, {1, 0, 0, 20, 8, 1},
     "BurnDelay=7", 0, 0,
     {1, 0, 0, 7, 20, 1}},
};
// clang-format on
