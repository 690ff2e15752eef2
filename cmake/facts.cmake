# The facts the programs and their documentation share, each set here and
# nowhere else: the code takes them as definitions (FILTERS_MAX_THREADS
# in cli, FILTERS_SMALL_INPUT_MIB in parallel), the manual pages and the
# package's description as the variables below.
#
#   FILTERS_MAX_THREADS      the most threads --threads and FILTERS_THREADS
#                            take
#   FILTERS_SMALL_INPUT_MIB  with the default threads, an input of at most
#                            this many MiB is answered by one thread:
#                            threads start once more has arrived
#   FILTERS_KERNEL_SETS      the kernel sets the programs have on the
#                            processor they are built for, best last (the
#                            code's names, kernels/isa.cc; cli_test checks
#                            that they are those the code knows)
set(FILTERS_MAX_THREADS 256)
set(FILTERS_SMALL_INPUT_MIB 1)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(FILTERS_KERNEL_SETS scalar sse2 avx2 avx512)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(FILTERS_KERNEL_SETS scalar neon)
else()
  set(FILTERS_KERNEL_SETS scalar)
endif()

# The kernel sets in words: in mdoc ("scalar, sse2, avx2 or avx512", each
# a literal) and the best of them, for the manual pages; the vector sets
# in capitals ("SSE2, AVX2 or AVX512"; empty where there are none), for
# the package's description.
set(sets ${FILTERS_KERNEL_SETS})
list(POP_BACK sets KERNEL_SETS_BEST)
set(KERNEL_SETS_MDOC ".Li ${KERNEL_SETS_BEST}")
if(sets)
  list(JOIN sets " , " joined)
  set(KERNEL_SETS_MDOC ".Li ${joined} No or Li ${KERNEL_SETS_BEST}")
endif()
set(sets ${FILTERS_KERNEL_SETS})
list(REMOVE_ITEM sets scalar)
list(TRANSFORM sets TOUPPER)
list(POP_BACK sets last)
set(KERNEL_SETS_VECTOR "${last}")
if(sets)
  list(JOIN sets ", " joined)
  set(KERNEL_SETS_VECTOR "${joined} or ${last}")
endif()
