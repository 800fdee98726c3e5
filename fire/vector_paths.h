// The passes that have code for more than one width of vector take the
// widest this processor has, up to a limit that tests lower to hold the
// narrower code to the same rules and golden digests. The fire asks once
// per step (and at init) and hands the answer to its passes.
#pragma once
#include <cstddef>

// Narrowest first: each path is wider than every one before it.
enum class VectorPath {
    sse2,    // what every build assumes (plain code where there is no SSE2)
    avx512,  // AVX-512 F, BW and VBMI, where the processor has them (64-bit builds only)
};

// Every path with its name for messages, in the order of the enum; the
// tests and the benchmark walk this list.
struct NamedVectorPath {
    VectorPath path;
    const char* name;
};
inline constexpr NamedVectorPath vectorPaths[] = {
    {VectorPath::sse2, "SSE2"},
    {VectorPath::avx512, "AVX-512"},
};
inline constexpr size_t vectorPathCount = sizeof vectorPaths / sizeof vectorPaths[0];

constexpr bool vectorPathsInOrder() {
    for (size_t i = 0; i < vectorPathCount; ++i) {
        if (static_cast<size_t>(vectorPaths[i].path) != i) return false;
    }
    return true;
}
static_assert(vectorPathsInOrder(), "vectorPaths lists every path once, in the enum's order");

bool vectorPathAvailable(VectorPath path);
// The widest path this processor has that is no wider than the limit.
VectorPath widestVectorPath();
// No wider than widest from now on.
void limitVectorPath(VectorPath widest);
// Any path this processor has, as at the start.
void liftVectorPathLimit();
