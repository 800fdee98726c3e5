// What the dialog layer is given by the module it serves: the dialog
// templates and the pictures their controls show, which a Windows module
// carries in its resources. Until it is given them it makes no dialog.
#pragma once
#include <cstdint>

#include "platform/dialog_layout.h"

// A picture ready to show: rows top-down, each pixel 0x00RRGGBB.
struct ModuleBitmap {
    int id;
    int width;
    int height;
    const uint32_t* pixels;
};

struct DialogResources {
    const DialogTemplate* (*findTemplate)(int id);  // null for an id the module lacks
    const ModuleBitmap* (*findBitmap)(int id);       // likewise
};

void setDialogResources(const DialogResources& resources);
