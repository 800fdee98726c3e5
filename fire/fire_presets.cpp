// The three resolution presets: fire size, mesh cell size and spring rest
// lengths (entry 3 * column distance + row distance).
#include "fire/fire_state.h"

namespace {

const FirePreset lowPreset = {
    128, 12, {0.0f, 12.0f, 24.0f, 12.0f, 16.970568f, 26.832815f, 25.0f, 26.832815f, 33.941135f}};
const FirePreset mediumPreset = {
    256, 25, {0.0f, 25.0f, 50.0f, 25.0f, 35.35535f, 55.9017f, 50.0f, 55.9017f, 70.7107f}};
const FirePreset highPreset = {
    512, 51, {0.0f, 51.0f, 102.0f, 51.0f, 72.124916f, 114.03947f, 102.0f, 114.03947f, 144.24983f}};

}  // namespace

const FirePreset& firePresetFor(int32_t fireRes) {
    if (fireRes == 0) return lowPreset;
    if (fireRes == 2) return highPreset;
    return mediumPreset;
}
