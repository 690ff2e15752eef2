# Thin front end: CMake does the work. PRESET selects a configure preset
# from CMakePresets.json (release or asan).
#
#   make, make demo, make install   the eight programs alone (no GoogleTest)
#   make test, make bench           also the tests, plain versions and
#                                   benchmark tools (BUILD_TESTING)
#   make package                    source tarball and Debian package
#   make fuzz, make bench           install AFL++ or hyperfine when missing
PRESET ?= release
BUILD_DIR = $(if $(filter release,$(PRESET)),build,build-$(PRESET))

.PHONY: all configure build build-all test demo install package fuzz bench clean

all: build

configure:
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake --preset $(PRESET)

build:
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j 2 --target programs

# Everything, with the tests.
build-all:
	cmake --preset $(PRESET) -DBUILD_TESTING=ON >/dev/null
	cmake --build --preset $(PRESET) -j 2

test: build-all
	ctest --preset $(PRESET)

demo: build
	@scripts/demo $(BUILD_DIR) examples

# The programs to PREFIX/bin, their manual pages to PREFIX/share/man/man1;
# DESTDIR, if given, stages the whole tree below it.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# In the build directory: filters_VERSION_ARCH.deb and filters-VERSION.tar.gz.
package: build
	cd $(BUILD_DIR) && cpack -G DEB && cpack --config CPackSourceConfig.cmake

# Coverage-guided fuzzing of every program, FUZZ_SECONDS each (fuzz/run).
# FUZZ_MODE=diff: each program against itself with FILTERS_SCALAR=1 and
# against its plain version, on every input the fuzzer makes (fuzz/run --diff).
FUZZ_SECONDS ?= 60
FUZZ_MODE ?=
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run $(if $(FUZZ_MODE),--$(FUZZ_MODE))

# Throughput of every program against its plain version and the floor, and
# how time grows with the input (bench/run; docs/benchmarks.md).
bench:
	@$(MAKE) --no-print-directory build-all PRESET=release
	bench/run build

clean:
	rm -rf build build-*
