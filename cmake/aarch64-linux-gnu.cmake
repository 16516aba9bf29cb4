# Cross-compiles for arm64 Linux (the ABI of phones' arm64-v8a) with Debian's cross compiler,
# against the arm64 libraries scripts/test-arm64 unpacks into a folder of their own (nothing arm64
# is installed into this machine's system). Programs built here, the tests included, run through
# the user-mode emulator, which finds the arm64 loader and libraries in that same folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TARMAC_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot"
  CACHE PATH "the folder the arm64 libraries and headers are unpacked into")
get_filename_component(TARMAC_ARM64_SYSROOT "${TARMAC_ARM64_SYSROOT}" ABSOLUTE)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# GCC 12 for arm64 at -O2 sees std::string's move out of a concatenation (inlined from the C++
# library's own code) read and write past its small buffer (array-bounds, stringop-overflow); the
# same sources give no such warning for x86-64, and the C++ library is not ours to change. Warnings
# stay errors otherwise.
#
# -ffp-contract=off: GCC fuses a * b + c into one multiply-add on arm64, which rounds once where
# x86-64 (whose baseline has no fused multiply-add) rounds twice. The car's physics feeds every
# step's result into the next, so those last bits grew within seconds into another path (a car that
# missed a wall on x86-64 hit it on arm64). Unfused, the game's own arithmetic rounds as it does on
# the desktop; docs/android.md asks the same of the phone build. scripts/test-arm64 builds Bullet
# with this file too, so the physics library rounds as x86-64's does.
set(CMAKE_CXX_FLAGS_INIT "-Wno-array-bounds -Wno-stringop-overflow -ffp-contract=off")
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_SYSROOT "${TARMAC_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${TARMAC_ARM64_SYSROOT}")
# Tools come from this machine; libraries, headers and package files only from the arm64 folder.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (epoxy) reads the arm64 folder's .pc files and prefixes the paths they give with it.
set(ENV{PKG_CONFIG_LIBDIR}
  "${TARMAC_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TARMAC_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TARMAC_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# ctest (and gtest's test discovery) start every arm64 program through the emulator.
find_program(TARMAC_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TARMAC_QEMU_AARCH64};-L;${TARMAC_ARM64_SYSROOT}")
