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
#                            processor they are built for, those of x86-64
#                            or of arm64 below, best last; named as the
#                            code names them (kernels/isa.cc), and
#                            cli_test checks that they are sets it knows
set(FILTERS_MAX_THREADS 256)
set(FILTERS_SMALL_INPUT_MIB 1)
set(FILTERS_KERNEL_SETS_X86_64 scalar sse2 avx2 avx512)
set(FILTERS_KERNEL_SETS_ARM64 scalar neon)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(FILTERS_KERNEL_SETS ${FILTERS_KERNEL_SETS_X86_64})
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(FILTERS_KERNEL_SETS ${FILTERS_KERNEL_SETS_ARM64})
else()
  set(FILTERS_KERNEL_SETS scalar)
endif()

# kernel_sets_in_words(OUT FORMAT SET...): the sets as "a, b or c", in
# mdoc (each a literal: ".Li a , b No or Li c") or as text.
function(kernel_sets_in_words out format)
  set(sets ${ARGN})
  list(POP_BACK sets last)
  if(format STREQUAL mdoc)
    set(words ".Li ${last}")
    if(sets)
      list(JOIN sets " , " joined)
      set(words ".Li ${joined} No or Li ${last}")
    endif()
  else()
    set(words "${last}")
    if(sets)
      list(JOIN sets ", " joined)
      set(words "${joined} or ${last}")
    endif()
  endif()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# The kernel sets in words for the manual pages, and the best of them;
# the vector sets in capitals for the package's description ("SSE2, AVX2
# or AVX512"; empty where there are none).
kernel_sets_in_words(KERNEL_SETS_MDOC mdoc ${FILTERS_KERNEL_SETS})
list(GET FILTERS_KERNEL_SETS -1 KERNEL_SETS_BEST)
set(sets ${FILTERS_KERNEL_SETS})
list(REMOVE_ITEM sets scalar)
list(TRANSFORM sets TOUPPER)
set(KERNEL_SETS_VECTOR)
if(sets)
  kernel_sets_in_words(KERNEL_SETS_VECTOR text ${sets})
endif()
