#pragma once
// Loops over arrays that gain from wider vector registers get a second version for processors
// with AVX2, chosen once when the program starts; the first version runs on any x86-64. AVX2
// without FMA rounds every operation as the baseline version does, and the files that use this
// are built without contraction into fused multiply-adds, so both versions give the same bits.
//
// A ThreadSanitizer build keeps only the first version: the loader calls the resolver that picks
// a version before the sanitizer's runtime is set up, and the instrumented resolver crashes there.
// Both versions give the same bits, so that build computes what every other build computes.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KORVA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KORVA_VECTOR_CLONES
#endif
