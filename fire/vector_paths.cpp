// Which vector paths this processor has, and the limit on them.
#include "fire/vector_paths.h"

#include "fire/avx512.h"

namespace {

bool avx512Available() {
#if defined(PYRELUME_AVX512)
    // Fills in the processor data that the checks below read; needed in case this runs before
    // static constructors have.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
#else
    return false;
#endif
}

VectorPath pathLimit = VectorPath::avx512;

}  // namespace

bool vectorPathAvailable(VectorPath path) {
    // The processor is asked once, on the first call.
    static const bool avx512 = avx512Available();
    return path == VectorPath::sse2 || avx512;
}

VectorPath widestVectorPath() {
    if (pathLimit == VectorPath::avx512 && vectorPathAvailable(VectorPath::avx512)) {
        return VectorPath::avx512;
    }
    return VectorPath::sse2;
}

// Can only narrow the choice: a limit of avx512 still yields sse2 where the processor lacks it.
void limitVectorPath(VectorPath widest) { pathLimit = widest; }
