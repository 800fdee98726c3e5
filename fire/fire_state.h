// The whole fire: heat buffers, cooling noise, palette, the desktop map with
// its burn marks, burners, sparks, the warp mesh and the fire texture.
//
// Layering: the module (setup, draw) owns one FireState and calls init, step
// and shutdown. The simulation touches GL only through fire/fire_gl.h (the
// image scaling at init and the texture create/upload/delete), so everything
// else here runs without a context.
#pragma once
#include <cstdint>

#include "fire/fire_records.h"
#include "fire/vector_paths.h"
#include "settings/module_settings.h"

constexpr int maxBurners = 15;
constexpr int maxSparks = 64;
constexpr int meshColumns = 11;
constexpr int meshRows = 13;
constexpr int meshVertices = meshColumns * meshRows;
// The mesh is stored column after column.
inline MeshVertex& meshVertexAt(MeshVertex* mesh, int32_t column, int32_t row) {
    return mesh[meshRows * column + row];
}
constexpr int coolingSeedSize = 128;

struct FirePreset {
    int32_t size;  // W = H
    int32_t cellSize;
    float springRest[9];
};

// The preset that a fireRes setting selects (anything but 0 and 2 is Medium).
const FirePreset& firePresetFor(int32_t fireRes);

// Heat value to colour ramps, indexed 0..255.
extern const uint8_t rampRed[256];
extern const uint8_t rampGreen[256];
extern const uint8_t rampBlue[256];

// Four-neighbour wrap-around blur with the sum kept in one byte (mod 256),
// then shifted right by 2. Writes nothing for null images or sizes <= 0.
void blurWrap(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);

class FireState {
public:
    FireState();
    ~FireState();
    FireState(const FireState&) = delete;
    FireState& operator=(const FireState&) = delete;

    // Allocates and prepares everything once. Returns false (and holds no
    // buffer) when an allocation fails; the fire then stays inert.
    // Keeps the settings of keptSettings (below) for the life of the fire.
    bool init(ModuleSettings settingsCopy);
    void shutdown();
    bool ready() const { return heatA != nullptr; }

    // dt in seconds; NaN, negative and very long frames are bounded first
    // (fire/fire_numeric.h), so any value is safe.
    void step(double dt);
    void spawnBurner();
    void clearBurnMarks();
    void relaxMesh();
    void warpHeat();
    void warpCell(int32_t a, int32_t b);

    // Sub-steps of step(), in the order it runs them; public so tests can
    // drive one at a time.
    void runSpawnTimer(float dt);
    void runPeriodicReset(float dt);
    void scrollCoolingMap();
    void propagateHeat();
    void warpOrCopy();
    void composeRgba();
    void removeDeadBurners();
    void advanceBurners(float dt);
    void spawnSpark();
    void updateSparks();

    // Fields, in the documented order.
    uint8_t* heatA;
    uint8_t* heatB;
    uint8_t* coolingMap;
    uint8_t* heatARows;  // heatA + 2 * W: row 0 of buffer A
    uint8_t* heatBRows;  // heatB + 2 * W: row 0 of buffer B
    uint8_t* rgbaBuffer;
    PaletteEntry palette[256];
    uint8_t* desktopMapStorage;
    Burner burners[maxBurners];
    int32_t burnerCount;
    float nextBurnerTimer;
    float resetTimer;
    MeshVertex mesh[meshVertices];
    int32_t warpPhase;
    int32_t cellSize;
    float springRest[9];
    Spark sparks[maxSparks];
    int32_t sparkCount;
    uint32_t fireTexture;
    int32_t width;
    int32_t height;
    uint8_t* desktopMap;  // desktopMapStorage + 2 * W bytes; rows bottom-up
    int32_t fireRes;
    int32_t burnStyle;
    int32_t colours;
    int32_t burnSpeed;
    int32_t burnDelay;

    // The vector path the passes take, chosen at init and at the start of
    // each step (fire/vector_paths.h).
    VectorPath vectorPath;

    // Sizes in bytes of the owned buffers (0 before init).
    int32_t heatBufferBytes() const { return (height + 2 * cellSize) * width; }
    int32_t rgbaBytes() const { return width * height * 4; }
    int32_t desktopMapStorageBytes() const { return (height + 4) * width * 4; }

private:
    // copyBack: heatA rows 0 to H - 2 also take the new heat, as the copy of
    // a relax step would; finishWarpOrCopy(true) then copies the last row.
    void scrollCoolingAndPropagateHeat(bool copyBack);
    void finishWarpOrCopy(bool copiedUpToLastRow);
    void scorchDesktop(int32_t column, int32_t oldRow);
    void buildCoolingNoise();
    void buildPalette();
    void layoutMesh();
};

// Where the fire keeps its copy of each setting it uses, each in its
// namesake; init copies them all. The setting table marks the same ones as
// kept by the fire, which the module's setup checks at build time.
struct KeptSetting {
    int32_t ModuleSettings::*setting;
    int32_t FireState::*copy;
};
inline constexpr KeptSetting keptSettings[] = {
    {&ModuleSettings::fireRes, &FireState::fireRes},
    {&ModuleSettings::burnStyle, &FireState::burnStyle},
    {&ModuleSettings::colours, &FireState::colours},
    {&ModuleSettings::burnSpeed, &FireState::burnSpeed},
    {&ModuleSettings::burnDelay, &FireState::burnDelay},
};
