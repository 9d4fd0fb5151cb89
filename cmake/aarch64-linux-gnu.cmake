# Cross build for 64-bit ARM Linux with the Debian cross compiler; the tests run under
# qemu-user, so `ctest` in a build made with this file exercises the aarch64 code.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BRINDLEX_AARCH64_SYSROOT /usr/aarch64-linux-gnu CACHE PATH
    "Target libraries and dynamic loader for the cross build")

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the target tree only; programs (the build's own tools) from
# the host.
set(CMAKE_FIND_ROOT_PATH ${BRINDLEX_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every target program (test discovery included) runs through the emulator, which finds the
# dynamic loader and libstdc++ under the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;${BRINDLEX_AARCH64_SYSROOT})

# An installed GoogleTest is built for the host, so the tests build their own for the target
# from the GoogleTest sources.
set(BRINDLEX_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from its sources")
