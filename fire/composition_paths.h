// The composition's ways of working: each machine takes the widest it has,
// and tests hold every one it has to the plain per-pixel rule.
#pragma once

class FireState;

enum class CompositionPath {
    groupsOfSixteen,  // SSE2, or one pixel at a time without it
    byteTables,       // 64-byte permutes: AVX-512 BW and VBMI
};

bool compositionPathAvailable(CompositionPath path);
// Does nothing where the path is not available.
void composeRgbaBy(FireState& fire, CompositionPath path);
