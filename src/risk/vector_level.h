#pragma once
// Which vector registers the engine's loops and its vector logarithm and exponential use. Each
// such loop is built three times (vector_versions.h): for any x86-64 processor, for processors
// with AVX2 and for processors with AVX-512; the engine calls the widest version the processor
// runs. The loops do the same operations in each version, in the same order, without fused
// multiply-adds, so they give the same bits; the C library's vector logarithm and exponential
// of 2, 4 and 8 lanes may differ in the last bit, so a run may differ in the last bit between
// processors of different kinds, never between runs or thread counts on one processor.

namespace korva {

enum class VectorLevel {
    Baseline = 0, // SSE2, which every x86-64 processor has; the only level elsewhere
    Avx2 = 1,
    Avx512 = 2,
};

// The widest level this processor runs.
VectorLevel SupportedVectorLevel();

// The level in use: the supported one, or a lower one named by the environment variable
// KORVA_VECTOR_LEVEL ("baseline", "avx2", "avx512") when the program started, or by
// UseVectorLevel since.
VectorLevel ActiveVectorLevel();

// Uses `level` from now on, or the supported level when the processor lacks it; returns the
// level now in use. For tests and benchmarks that hold every version to the same results; a
// run in progress must not be running.
VectorLevel UseVectorLevel(VectorLevel level);

// "baseline", "avx2", "avx512".
const char* VectorLevelName(VectorLevel level);

} // namespace korva
