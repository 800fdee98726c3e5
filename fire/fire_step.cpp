// One simulation step in its fixed order, the cooling scroll and the
// alternation of relax-and-copy with warp.
#include <cstddef>
#include <cstring>

#include "fire/fire_gl.h"
#include "fire/fire_numeric.h"
#include "fire/fire_state.h"

void FireState::step(double dt) {
    if (!ready()) return;
    vectorPath = widestVectorPath();
    const float seconds = firenum::boundedStepSeconds(dt);
    runSpawnTimer(seconds);
    runPeriodicReset(seconds);
    // On relax steps the propagation also copies the new heat into heatA.
    const bool copyStep = warpPhase == 0;
    scrollCoolingAndPropagateHeat(copyStep);
    finishWarpOrCopy(copyStep);
    composeRgba();
    fireUploadTexture(fireTexture, width, height, rgbaBuffer);
    // What follows shows only in the next step's picture.
    removeDeadBurners();
    advanceBurners(seconds);
    spawnSpark();
    updateSparks();
}

void FireState::scrollCoolingMap() {
    // Row 0 goes to the bottom and everything else moves up one row.
    uint8_t firstRow[maxFireWidth];
    const size_t rowBytes = static_cast<size_t>(width);
    const size_t movedBytes = rowBytes * static_cast<size_t>(height - 1);
    std::memcpy(firstRow, coolingMap, rowBytes);
    std::memmove(coolingMap, coolingMap + rowBytes, movedBytes);
    std::memcpy(coolingMap + movedBytes, firstRow, rowBytes);
}

void FireState::warpOrCopy() { finishWarpOrCopy(false); }

void FireState::finishWarpOrCopy(bool copiedUpToLastRow) {
    if (warpPhase == 0) {
        relaxMesh();
        // The propagation writes no heat to the last row: it is the cooling
        // noise's, and only the copy brings it to heatA.
        const size_t rowBytes = static_cast<size_t>(width);
        const size_t skipped = copiedUpToLastRow ? rowBytes * static_cast<size_t>(height - 1) : 0;
        std::memcpy(heatARows + skipped, heatBRows + skipped,
                    rowBytes * static_cast<size_t>(height) - skipped);
    } else {
        warpHeat();
    }
    warpPhase = (warpPhase - 1) & 1;
}
