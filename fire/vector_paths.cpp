// Which vector paths this processor has, and the limit on them.
#include "fire/vector_paths.h"

#include "fire/avx512.h"

namespace {

bool avx512Available() {
#if defined(PYRELUME_AVX512)
    // Fills in the processor data the checks below read, in case a static initializer calls this
    // early.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
#else
    return false;
#endif
}

// The last entry is the widest, as the header's static_assert keeps the list in enum order.
constexpr VectorPath widestListed = vectorPaths[vectorPathCount - 1].path;
VectorPath pathLimit = widestListed;

}  // namespace

bool vectorPathAvailable(VectorPath path) {
    static const bool avx512 = avx512Available();
    switch (path) {
        case VectorPath::sse2:
            return true;
        case VectorPath::avx512:
            return avx512;
    }
    return false;
}

VectorPath widestVectorPath() {
    VectorPath widest = VectorPath::sse2;
    for (const NamedVectorPath& named : vectorPaths) {
        // Narrowest first, so the last match wins; a limit of sse2 passes over avx512 even where
        // present.
        if (named.path <= pathLimit && vectorPathAvailable(named.path)) widest = named.path;
    }
    return widest;
}

// Availability is not checked here: a limit of avx512 still yields sse2 on a processor without it.
void limitVectorPath(VectorPath widest) { pathLimit = widest; }

void liftVectorPathLimit() { pathLimit = widestListed; }
