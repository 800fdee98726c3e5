// Placeholders until the simulation step, burners, sparks and mesh land.
#include "fire/fire_state.h"

void FireState::step(double) {}
void FireState::spawnBurner() {}
// Zeroes byte 3 of each 4-byte pixel and keeps the other three. Without a map, before init or
// after shutdown, it does nothing; at Medium it covers 256 * 256 = 65536 pixels.
void FireState::clearBurnMarks() {
    if (!desktopMap) return;
    for (int32_t i = 0; i < width * height; ++i) desktopMap[i * 4 + 3] = 0;
}
void FireState::relaxMesh() {}
void FireState::warpHeat() {}
void FireState::warpCell(int32_t, int32_t) {}
void FireState::runSpawnTimer(float) {}
void FireState::runPeriodicReset(float) {}
void FireState::scrollCoolingMap() {}
void FireState::propagateHeat() {}
void FireState::warpOrCopy() {}
void FireState::composeRgba() {}
void FireState::removeDeadBurners() {}
void FireState::advanceBurners(float) {}
void FireState::spawnSpark() {}
void FireState::updateSparks() {}
