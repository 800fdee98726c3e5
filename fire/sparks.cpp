// Sparks: hot particles born near a burner's fronts that drift, rise at
// least a row per step, cool, and leave a plus of heat behind them.
#include <cstddef>

#include "fire/fire_numeric.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"

using firenum::truncToInt;

void FireState::spawnSpark() {
    if (burnerCount <= 0) return;
    if (lcg::rand() % 256 <= 128) return;
    if (sparkCount >= maxSparks) return;
    const Burner& burner = burners[lcg::rand() % burnerCount];
    if (!(burner.lifeTimer > 0.0f)) return;
    // Filled in place; only counted if it starts inside the view and the band.
    Spark& spark = sparks[sparkCount];
    const int32_t column = lcg::rand() % width;
    spark.x = static_cast<float>(column);
    spark.y = burner.frontRow[column] - static_cast<float>(lcg::rand() % 25);
    spark.vx = static_cast<float>(lcg::rand() % 256 - 128) * 0.001f;
    spark.vy = static_cast<float>(-(lcg::rand() % 256)) * 0.001f;
    spark.heat = (lcg::rand() % 256) >> 1;
    const bool inView = 0.0f < spark.y && spark.y < static_cast<float>(height - 1);
    const bool inBand = burner.leftEdge < spark.x && spark.x < burner.rightEdge;
    if (inView && inBand) ++sparkCount;
}

namespace {

bool sparkAlive(const Spark& spark, int32_t width) {
    const int32_t column = truncToInt(spark.x);
    return spark.heat > 0 && column > 0 && column < width - 1 && truncToInt(spark.y) > 0;
}

}  // namespace

void FireState::updateSparks() {
    int32_t w = 0;
    while (w < sparkCount) {
        Spark& spark = sparks[w];
        spark.x += spark.vx;
        spark.y = spark.y + spark.vy - 1.0f;
        spark.vx *= 0.998f;
        spark.vy *= 0.998f;
        spark.heat -= 1 + lcg::rand() % 4;
        // A dead spark's slot takes the last one, which is tested (not moved)
        // at once, and may die in turn.
        while (!sparkAlive(spark, width)) {
            --sparkCount;
            if (w >= sparkCount) return;
            spark = sparks[sparkCount];
        }
        // The alive test keeps the plus inside the visible fire.
        uint8_t* cell = heatARows + static_cast<std::ptrdiff_t>(truncToInt(spark.y)) * width +
                        truncToInt(spark.x);
        const int32_t before = cell[0];
        const int32_t around = before + spark.heat / 2;
        const uint8_t aroundByte = static_cast<uint8_t>(around < 255 ? around : 255);
        cell[1] = aroundByte;
        cell[width] = aroundByte;
        cell[-1] = aroundByte;
        cell[-width] = aroundByte;
        const int32_t centre = before + spark.heat;
        cell[0] = static_cast<uint8_t>(centre < 255 ? centre : 255);
        ++w;
    }
}
