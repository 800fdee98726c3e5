// A dialog template as the module carries it: the record the Windows
// resource script is written from and the GTK dialog layer builds from.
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
