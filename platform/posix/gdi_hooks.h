// The records behind device-context and bitmap handles, and what tests may
// ask of them. Only the GDI stand-in creates or frees them.
#pragma once
#include <cstdint>

// Device contexts and bitmaps alive right now: a capture that gives back
// everything it obtained leaves this where it found it.
int gdiLiveRecords();

// Makes every following bitmap creation fail (true) or work again (false),
// so the failure path of a capture can be exercised.
void gdiFailBitmapCreation(bool fail);
