// FireState construction, initialisation and teardown.
#include <cstdlib>
#include <cstring>

#include "fire/fire_gl.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"

namespace {

// Taking the pointer by reference nulls the member itself, so a repeated shutdown passes null to
// free, which does nothing.
template <typename T>
void freeAndClear(T*& pointer) {
    std::free(pointer);
    pointer = nullptr;
}

uint8_t* allocateZeroed(size_t bytes) { return static_cast<uint8_t*>(std::calloc(bytes, 1)); }

}  // namespace

// The null pointers make ready() false, so step returns at once until init succeeds, and
// destroying a fire that was never initialised frees nothing.
FireState::FireState()
    : heatA(nullptr), heatB(nullptr), coolingMap(nullptr), heatARows(nullptr),
      heatBRows(nullptr), rgbaBuffer(nullptr), palette(), desktopMapStorage(nullptr), burners(),
      burnerCount(0), nextBurnerTimer(0.0f), resetTimer(0.0f), mesh(), warpPhase(0),
      cellSize(0), springRest(), sparks(), sparkCount(0), fireTexture(0), width(0), height(0),
      desktopMap(nullptr), fireRes(0), burnStyle(0), colours(0), burnSpeed(0), burnDelay(0),
      vectorPath(VectorPath::sse2) {}

FireState::~FireState() { shutdown(); }

bool FireState::init(ModuleSettings settingsCopy) {
    for (const KeptSetting& kept : keptSettings) this->*kept.copy = settingsCopy.*kept.setting;
    // Follows the copy loop, which would overwrite the pick; the draw gives 0 to 3, the styles
    // scorchDesktop has cases for.
    if (burnStyle == 4) burnStyle = lcg::rand() % 4;

    vectorPath = widestVectorPath();
    sparkCount = 0;
    warpPhase = 0;
    // Zeroed before the allocations so that the shutdown of a failed init has no texture to
    // delete.
    fireTexture = 0;

    const FirePreset& preset = firePresetFor(fireRes);
    // The sizes come first because the buffer byte counts below are computed from them.
    cellSize = preset.cellSize;
    height = preset.size;
    width = preset.size;
    std::memcpy(springRest, preset.springRest, sizeof springRest);

    nextBurnerTimer = 0.5f;
    // 600 to 1199 seconds until the first wipe.
    resetTimer = static_cast<float>(600 + lcg::rand() % 600);

    heatA = allocateZeroed(static_cast<size_t>(heatBufferBytes()));
    heatB = allocateZeroed(static_cast<size_t>(heatBufferBytes()));
    coolingMap = allocateZeroed(static_cast<size_t>(width) * height);
    // Cleared so that the first upload, before any step, shows nothing.
    rgbaBuffer = allocateZeroed(static_cast<size_t>(rgbaBytes()));
    desktopMapStorage = allocateZeroed(static_cast<size_t>(desktopMapStorageBytes()));
    if (!heatA || !heatB || !coolingMap || !rgbaBuffer || !desktopMapStorage) {
        shutdown();
        return false;
    }
    // Propagation reads and writes row -1, so spare rows precede row 0. With size 128 and cell
    // size 12 the buffer has 128 + 24 = 152 rows: 2 before row 0 and 22 after row 127.
    heatARows = heatA + 2 * width;
    heatBRows = heatB + 2 * width;
    // Counted in bytes: at width 128 this is 256 bytes, or 64 spare pixels.
    desktopMap = desktopMapStorage + 2 * width;

    buildCoolingNoise();
    buildPalette();
    fireTexture = fireCreateTexture(width, rgbaBuffer);
    layoutMesh();
    return true;
}

void FireState::shutdown() {
    // These three point into the buffers freed below and are never freed themselves.
    desktopMap = nullptr;
    heatBRows = nullptr;
    heatARows = nullptr;
    freeAndClear(heatA);
    freeAndClear(heatB);
    freeAndClear(coolingMap);
    freeAndClear(rgbaBuffer);
    freeAndClear(desktopMapStorage);
    // The name is kept: deleting it a second time is ignored by OpenGL.
    if (fireTexture != 0) fireDeleteTexture(fireTexture);
}
