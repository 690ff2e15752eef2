// The x86 vector intrinsics. GCC 12 warns of an uninitialized variable
// inside its own headers for some masked AVX-512 intrinsics (the undefined
// vector they start from); the warning is wrong and is silenced here.
#pragma once

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#endif
