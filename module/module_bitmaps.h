// The bitmaps the module's code loads, built into the Linux module by the
// resource generator (module_bitmaps.cpp in the build) as a Windows module
// carries them in its resources.
#pragma once
#include "platform/dialog_resources.h"

// Null for an id the module does not carry.
const ModuleBitmap* findModuleBitmap(int id);
