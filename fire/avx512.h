// AVX-512 code lives in functions of its own, compiled for it alone and run
// only where vectorPathAvailable(VectorPath::avx512) holds, so the module
// still runs on any SSE2 machine. PYRELUME_AVX512 is defined where the
// compiler can build such functions; each takes PYRELUME_AVX512_CODE and
// ends with _mm256_zeroupper(), since SSE2 code after it runs at full speed
// only with the upper halves of the vector registers cleared.
// 32-bit x86 builds, the shipped module among them, have no such code: the
// only machine that runs their tests here is an emulated one without
// AVX-512, so it would ship unexecuted, and it saves no more than a few
// hundredths of a millisecond a step (bench/fire_step_bench).
#pragma once

#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define PYRELUME_AVX512 1
#define PYRELUME_AVX512_CODE __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#include <immintrin.h>
#endif
