# Cross-compiling for arm64 (the arm64 preset) with Debian's cross
# compiler, g++-aarch64-linux-gnu. The arm64 libraries come from Debian's
# multiarch packages (libgtest-dev:arm64, libc6:arm64, libstdc++6:arm64)
# in /usr/lib/aarch64-linux-gnu, where find_package looks for them and
# dpkg-shlibdeps finds the packages they belong to.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

find_program(AARCH64_CXX aarch64-linux-gnu-g++)
if(NOT AARCH64_CXX)
  message(FATAL_ERROR "The arm64 build needs the cross compiler aarch64-linux-gnu-g++, which is "
                      "not installed: apt-get install g++-aarch64-linux-gnu")
endif()
set(CMAKE_CXX_COMPILER ${AARCH64_CXX})

# The build's own arm64 programs run under qemu-user: the try_run that
# finds the kernel sets, GoogleTest's discovery of the tests, and the
# tests. The programs the tests start run through the kernel's binfmt_misc
# entry for qemu-aarch64 (qemu-user-binfmt). Without qemu-user the build
# makes the programs alone (CMakeLists.txt says so).
find_program(QEMU_AARCH64 qemu-aarch64)
if(QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
endif()
# qemu-user starts a thread of its own for every program: the tests that
# run a program allowed no thread beside its first (AnswersWhenNoThread-
# CanStart) cannot run under it, and the arm64 test preset leaves them out.
