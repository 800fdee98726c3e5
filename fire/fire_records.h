// Plain records held inside FireState.
#pragma once
#include <cstdint>

struct PaletteEntry {
    uint16_t red, green, blue, alpha;  // each 0..248
};

// A burning front: a band of columns widening from its start column, with a
// front per column moving up or down at that column's speed.
constexpr int maxFireWidth = 512;
constexpr int burnerColumns = maxFireWidth + 1;  // one spare entry

struct Burner {
    float lifeTimer;      // seconds left; 30..89 at spawn
    int32_t speedOffset;  // rotation applied when a column looks up its speed
    float leftEdge;       // columns, 0..W
    float rightEdge;      // columns, 0..W
    float spreadSpeed;    // columns per second each edge moves outward
    float frontRow[burnerColumns];
    int32_t strength[burnerColumns];
    float frontSpeed[burnerColumns];  // rows per second, positive is upward
};

struct Spark {
    float x, y;    // fire column and row
    float vx, vy;  // per step; vy never positive
    int32_t heat;  // 0..127 at birth
};

struct MeshVertex {
    float x, y;    // heat pixels
    float vx, vy;  // pixels per relaxation
};
