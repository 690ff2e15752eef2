# Thin front end: CMake does the work. PRESET selects a configure preset
# from CMakePresets.json (release or asan); both build the tests where
# GoogleTest is installed. PRESET=arm64 cross-compiles for arm64 in
# build-arm64/ and runs its tests under qemu-aarch64.
#
#   make, make demo, make install   the eight programs alone (no GoogleTest)
#   make test, make bench           also the tests, plain versions and
#                                   benchmark tools
#   make package                    source tarball and Debian package,
#                                   then make package-test
#   make package-test               the package tests alone (lintian, the
#                                   same bytes from two builds)
#   make uninstall                  removes what make install installed
#   make clean                      removes the build trees
#   make fuzz, make bench           install AFL++ or hyperfine when missing
PRESET ?= release
BUILD_DIR = $(if $(filter release,$(PRESET)),build,build-$(PRESET))
# The make that cmake --build starts runs below this one: without this it
# would announce every directory it enters and leaves.
MAKEFLAGS += --no-print-directory

.PHONY: all build build-all test package-test tsan tsa demo install uninstall package fuzz bench clean

all: build

# programs.txt, which every configure writes, tells a configured tree; a
# tree configured before there was one lacks the target installable too.
build:
	@test -f $(BUILD_DIR)/programs.txt || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target installable

# Everything, with the tests. Configuring again puts the preset's settings
# back into a tree configured otherwise.
build-all:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

# Prints a line of progress every 20 seconds, then CTest's summary, the
# output of any test that failed and why each skipped test was skipped;
# the line of every test is in $(BUILD_DIR)/test.log (scripts/run-tests).
# The two package tests, which take minutes, are make package-test's.
# QUIET_BUILD(PRESET,DIR,TARGET): make TARGET with its lines in
# DIR/build.log, shown whole when it fails, its warnings alone when it
# succeeds.
QUIET_BUILD = echo "make $(3) PRESET=$(1): the build's lines in $(2)/build.log"; \
  mkdir -p $(2) && { $(MAKE) $(3) PRESET=$(1) >$(2)/build.log 2>&1 || \
  { cat $(2)/build.log; exit 1; }; } && { grep -A3 'warning:' $(2)/build.log || true; }
test:
	@$(call QUIET_BUILD,$(PRESET),$(BUILD_DIR),build-all)
	@$(if $(filter arm64,$(PRESET)),$(ARM64_RUNS))
	@scripts/run-tests $(BUILD_DIR) --preset $(PRESET) -LE '^package$$'

# The tests labelled package: the package and the source tarball as make
# package makes them, checked by lintian and unpacked, and a second build
# of the sources elsewhere that must make the same package. They are
# registered where GoogleTest is installed, as all the tests are.
package-test:
	@$(call QUIET_BUILD,$(PRESET),$(BUILD_DIR),build)
	@ctest --test-dir $(BUILD_DIR) -N -L '^package$$' | grep -q 'Total Tests: [1-9]' || { \
	  echo "make package-test: $(BUILD_DIR) has no tests: install GoogleTest" \
	       "(apt-get install libgtest-dev), then run it again" >&2; exit 1; }
	@$(if $(filter arm64,$(PRESET)),$(ARM64_RUNS))
	@scripts/run-tests $(BUILD_DIR) --preset $(PRESET) -L '^package$$'

# The arm64 tests start the arm64 programs as processes: they run here only
# where the kernel hands them to qemu-aarch64 (binfmt_misc), with the arm64
# C and C++ libraries installed (cmake/aarch64-linux-gnu.cmake tells what
# cannot run under qemu-user).
ARM64_RUNS = $(BUILD_DIR)/bin/cubesum --version >/dev/null 2>&1 || { \
  echo "make test PRESET=arm64: the arm64 programs do not run on this machine; install" \
       "qemu-user-binfmt, binfmt-support, libc6:arm64 and libstdc++6:arm64, then" \
       "update-binfmts --enable qemu-aarch64" >&2; exit 1; }

# The pipeline's tests and every program's under ThreadSanitizer, in
# build-tsan/, with one to four threads, started even where the machine
# has fewer processors (FILTERS_THREADS_BEYOND_PROCESSORS), and blocks of
# 64 bytes: many chunks, and instances longer than a block.
TSAN_TESTS = ^scalar\.(AllPrograms/Pipeline\.|Pipeline|Threads\.|Barter\.|Cubesum\.|Arrangements\.|Splice\.|Swapcount\.|Aboveavg\.|Subseq\.|Prodsum\.)
tsan:
	@$(call QUIET_BUILD,tsan,build-tsan,build-all)
	@for threads in 1 2 3 4; do \
	  echo "ThreadSanitizer, FILTERS_THREADS=$$threads FILTERS_BLOCK_BYTES=64"; \
	  TSAN_OPTIONS=halt_on_error=1 FILTERS_THREADS=$$threads FILTERS_THREADS_BEYOND_PROCESSORS=1 \
	    FILTERS_BLOCK_BYTES=64 scripts/run-tests build-tsan --preset tsan -R '$(TSAN_TESTS)' || exit 1; \
	done

# The programs built by Clang with its thread-safety analysis as errors:
# every field the pipeline's mutex guards, and the cutting thread's own,
# touched only as marked (parallel/locks.h).
tsa:
	@$(call QUIET_BUILD,clang-tsa,build-clang-tsa,build)

demo:
	@$(call QUIET_BUILD,$(PRESET),$(BUILD_DIR),build)
	@scripts/demo $(BUILD_DIR) examples

# The programs to PREFIX/bin, their manual pages to PREFIX/share/man/man1,
# the copyright file and the changelog to PREFIX/share/doc/exact-filters;
# DESTDIR, if given, stages the whole tree below it. What was installed,
# and the directories made for it, are added to build/installed.txt:
# make uninstall removes those files, and those directories once empty
# (scripts/install).
PREFIX ?= /usr/local
install: build
	@scripts/install $(BUILD_DIR) "$(PREFIX)" "$(DESTDIR)"

uninstall:
	@scripts/install --uninstall $(BUILD_DIR)

# In the build directory: the Debian package and the source tarball, then
# their tests (make package-test). Two runs from the same commit make the
# same bytes: the time in them is the last commit's (SOURCE_DATE_EPOCH),
# unless given.
package: build
	@epoch=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null)}; \
	  cd $(BUILD_DIR) && $${epoch:+env SOURCE_DATE_EPOCH=$$epoch} cpack -G DEB && \
	  $${epoch:+env SOURCE_DATE_EPOCH=$$epoch} cpack --config CPackSourceConfig.cmake
	@$(MAKE) package-test

# Coverage-guided fuzzing of every program, FUZZ_SECONDS each (fuzz/run).
# FUZZ_MODE=diff: each program against itself with FILTERS_ISA=scalar and
# against its plain version, on every input the fuzzer makes (fuzz/run --diff;
# FUZZ_ISA, FUZZ_ARGS_A and FUZZ_ARGS_B choose other runs to compare).
FUZZ_SECONDS ?= 60
FUZZ_MODE ?=
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run $(if $(FUZZ_MODE),--$(FUZZ_MODE))

# Throughput of every program against its plain version and the floor, and
# how time grows with the input (bench/run; docs/benchmarks.md).
bench:
	@$(MAKE) build-all PRESET=release
	bench/run build

clean:
	rm -rf build build-*
