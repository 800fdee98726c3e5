// Burners: burning fronts that widen from one column and lay heat where each
// column's front stands. Every draw is taken in a fixed order, so one seed
// gives one fire.
#include <cstddef>

#include "fire/fire_numeric.h"
#include "fire/fire_state.h"
#include "fire/module_random.h"

using firenum::drawRemainder;
using firenum::truncToInt;

void FireState::spawnBurner() {
    if (!ready() || burnerCount >= maxBurners) return;
    Burner& burner = burners[burnerCount];
    burner = Burner{};
    burner.lifeTimer = static_cast<float>(30 + lcg::rand() % 60);
    burner.speedOffset = 0;
    const float start = static_cast<float>(lcg::rand() % width);
    burner.leftEdge = start;
    burner.rightEdge = start;
    burner.spreadSpeed = static_cast<float>(20 + lcg::rand() % 40);
    // One direction for every front of the burner: odd draws go up.
    const int32_t sign = (lcg::rand() & 1) != 0 ? 1 : -1;
    for (int32_t i = 0; i < width; ++i) {
        burner.strength[i] = 225 + lcg::rand() % 30;
        const int32_t tenths = drawRemainder(lcg::rand(), burnSpeed) * sign;
        burner.frontSpeed[i] = static_cast<float>(tenths) * 0.1f;
        if (i == 0) {
            burner.frontRow[0] = static_cast<float>(height - lcg::rand() % height);
        } else {
            burner.frontRow[i] = burner.frontRow[i - 1] + static_cast<float>(lcg::rand() % 5 - 2);
        }
    }
    // Smooth the speeds once around the ring of W columns, from the values
    // as drawn (the first and the previous are kept aside).
    float* speed = burner.frontSpeed;
    const float first = speed[0];
    float previous = speed[width - 1];
    for (int32_t i = 0; i < width; ++i) {
        const float current = speed[i];
        const float next = i + 1 < width ? speed[i + 1] : first;
        speed[i] = (previous + current + next) * (1.0f / 3.0f);
        previous = current;
    }
    ++burnerCount;
}

void FireState::runSpawnTimer(float dt) {
    nextBurnerTimer -= dt;
    if (nextBurnerTimer < 0.0f) {
        spawnBurner();
        // Restarted even when the spawn was refused.
        nextBurnerTimer = static_cast<float>(5 + drawRemainder(lcg::rand(), burnDelay));
    }
}

void FireState::removeDeadBurners() {
    int32_t j = 0;
    while (j < burnerCount) {
        const Burner& burner = burners[j];
        bool burning = false;
        for (int32_t i = 0; i < width && !burning; ++i) burning = burner.strength[i] > 0;
        if (burner.lifeTimer < 0.0f || !burning) {
            --burnerCount;
            if (j != burnerCount) burners[j] = burners[burnerCount];
            // The burner moved into slot j waits for the next step's scan.
            if (j >= burnerCount) break;
        }
        ++j;
    }
}

void FireState::advanceBurners(float dt) {
    const float widthF = static_cast<float>(width);
    for (int32_t n = 0; n < burnerCount; ++n) {
        Burner& burner = burners[n];
        burner.lifeTimer -= dt;
        if (!(burner.lifeTimer > 0.0f)) continue;

        if (burner.leftEdge > 0.0f) burner.leftEdge -= dt * burner.spreadSpeed;
        if (burner.leftEdge < 0.0f) burner.leftEdge = 0.0f;
        if (burner.rightEdge < widthF) burner.rightEdge += dt * burner.spreadSpeed;
        if (burner.rightEdge > widthF) burner.rightEdge = widthF;

        if (lcg::rand() % 256 > 228) burner.speedOffset = lcg::rand() % width;

        const int32_t leftColumn = truncToInt(burner.leftEdge);
        const int32_t rightColumn = truncToInt(burner.rightEdge);
        const int32_t firstColumn = leftColumn > 0 ? leftColumn : 0;
        // Column m's speed is entry (speedOffset + m) mod W, walked beside m
        // rather than divided out for every column.
        int32_t speedColumn = firstColumn < width ? (burner.speedOffset + firstColumn) % width : 0;
        for (int32_t m = firstColumn; m < width && m < rightColumn;
             ++m, speedColumn = speedColumn + 1 < width ? speedColumn + 1 : 0) {
            if (burner.strength[m] <= 0) continue;
            const float speed = burner.frontSpeed[speedColumn];
            const float newRow = burner.frontRow[m] - dt * speed;
            const int32_t row = truncToInt(newRow);
            const int32_t oldRow = truncToInt(burner.frontRow[m]);
            if (row < 0 || row > height + 1) burner.strength[m] = 0;
            if (burner.strength[m] > 0) {
                // Rows -1 to H + 2: the spare rows of heatA take what leaves the view.
                uint8_t* cell = heatARows + static_cast<std::ptrdiff_t>(row) * width + m;
                cell[-width] = 255;
                cell[0] = 255;
                cell[width] = 255;
            }
            if (row != oldRow) {
                burner.strength[m] -= lcg::rand() % 5;
                scorchDesktop(m, oldRow);
            }
            burner.frontRow[m] = newRow;
        }
    }
}
