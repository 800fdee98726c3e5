// The palette: heat value to colour and opacity for the chosen scheme. The
// alpha always follows the red ramp.
#include "fire/fire_state.h"

void FireState::buildPalette() {
    for (int i = 0; i < 256; ++i) {
        const uint16_t r4 = static_cast<uint16_t>(4 * rampRed[i]);
        const uint16_t g4 = static_cast<uint16_t>(4 * rampGreen[i]);
        const uint16_t b5 = static_cast<uint16_t>(5 * rampBlue[i]);
        PaletteEntry& entry = palette[i];
        switch (colours) {
            case 1: entry = PaletteEntry{b5, g4, r4, r4}; break;  // Blue
            case 2: entry = PaletteEntry{g4, r4, b5, r4}; break;  // Green
            case 3: entry = PaletteEntry{r4, b5, g4, r4}; break;  // Purple/Pink
            default: entry = PaletteEntry{r4, g4, b5, r4}; break;  // Normal
        }
    }
}
