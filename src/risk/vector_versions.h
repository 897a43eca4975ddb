#pragma once
// The three versions of a loop that gains from wider vector registers (see vector_level.h).
// The loop is written once, as a function that each version takes in whole:
//
//   KORVA_VECTOR_BODY void QuantileLoop(const double* u, double* out, int n) { ... }
//   KORVA_VECTOR_VERSIONS(void, QuantileBatch, QuantileLoop, (const double* u, double* out,
//                         int n), (u, out, n))
//
// defines QuantileBatch(u, out, n), which runs the version of the active level. A loop written
// as a template gets KORVA_VECTOR_TEMPLATE_VERSIONS, with the template's head and arguments. The
// files that use these are built without contraction into fused multiply-adds, so every version
// computes the same bits.

#include "risk/vector_level.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVA_TARGET_AVX2 __attribute__((target("avx2")))
#if defined(__clang__)
#define KORVA_TARGET_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))
#else
// GCC would otherwise keep to 256-bit registers in some of the loops.
#define KORVA_TARGET_AVX512                                                                        \
    __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,prefer-vector-width=512")))
#endif
#else
#define KORVA_TARGET_AVX2
#define KORVA_TARGET_AVX512
#endif

// The loop's own function: always taken whole into each version, so each is vectorised for its
// registers.
#define KORVA_VECTOR_BODY [[gnu::always_inline]] inline

#define KORVA_UNPARENTHESISED(...) __VA_ARGS__

// The three versions of `body` and `name`, which calls the one of the active level.
#define KORVA_VECTOR_VERSIONS(Result, name, body, parameters, arguments)                           \
    KORVA_VECTOR_TEMPLATE_VERSIONS((), (), Result, name, body, parameters, arguments)

// The same for a template: `head` its head in parentheses ("(template <bool Canadian>)"),
// `templateArguments` what the versions pass on ("(<Canadian>)"); `name` is then a template too.
#define KORVA_VECTOR_TEMPLATE_VERSIONS(head, templateArguments, Result, name, body, parameters,    \
                                       arguments)                                                  \
    KORVA_UNPARENTHESISED head KORVA_TARGET_AVX512 static Result body##Avx512 parameters {         \
        return body KORVA_UNPARENTHESISED templateArguments arguments;                             \
    }                                                                                              \
    KORVA_UNPARENTHESISED head KORVA_TARGET_AVX2 static Result body##Avx2 parameters {             \
        return body KORVA_UNPARENTHESISED templateArguments arguments;                             \
    }                                                                                              \
    KORVA_UNPARENTHESISED head static Result body##Baseline parameters {                           \
        return body KORVA_UNPARENTHESISED templateArguments arguments;                             \
    }                                                                                              \
    KORVA_UNPARENTHESISED head Result name parameters {                                            \
        switch (::korva::ActiveVectorLevel()) {                                                    \
        case ::korva::VectorLevel::Avx512:                                                         \
            return body##Avx512 KORVA_UNPARENTHESISED templateArguments arguments;                 \
        case ::korva::VectorLevel::Avx2:                                                           \
            return body##Avx2 KORVA_UNPARENTHESISED templateArguments arguments;                   \
        case ::korva::VectorLevel::Baseline:                                                       \
            break;                                                                                 \
        }                                                                                          \
        return body##Baseline KORVA_UNPARENTHESISED templateArguments arguments;                   \
    }
