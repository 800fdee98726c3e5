// The passes that have code for more than one width of vector take the
// widest this processor has, up to a limit that tests lower to hold the
// narrower code to the same rules and golden digests.
#pragma once

enum class VectorPath {
    sse2,    // what every build assumes (plain code where there is no SSE2)
    avx512,  // AVX-512 F, BW and VBMI, where the processor has them (64-bit builds only)
};

bool vectorPathAvailable(VectorPath path);
VectorPath widestVectorPath();
// No wider than widest from now on; avx512 lifts the limit.
void limitVectorPath(VectorPath widest);
