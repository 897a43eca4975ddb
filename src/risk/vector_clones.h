#pragma once
// Loops over arrays that gain from wider vector registers get a second version for processors
// with AVX2, chosen once when the program starts; the first version runs on any x86-64. AVX2
// without FMA rounds every operation as the baseline version does, and the files that use this
// are built without contraction into fused multiply-adds, so both versions give the same bits.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KORVA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KORVA_VECTOR_CLONES
#endif
