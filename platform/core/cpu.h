#pragma once

// The wide vector instructions of x86 processors: code for them is built into every x86 build
// and chosen when the program runs, where the processor has them.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define ZK3_AVX2_CODE 1

namespace cpu {

// Whether this processor has AVX2, asked once.
inline bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace cpu
#endif
