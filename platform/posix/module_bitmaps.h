// The bitmaps the module's own code loads, built into the Linux module as a
// Windows module carries them in its resources. The resource generator
// writes their table; each is the whole .bmp file it drew.
#pragma once
#include <cstddef>

struct EmbeddedBitmap {
    int id;
    const unsigned char* bytes;
    size_t size;
};

// Null for an id the module does not carry.
const EmbeddedBitmap* findEmbeddedBitmap(int id);
