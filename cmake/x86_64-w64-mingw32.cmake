# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the posix-thread ones, whose
# C++ library has std::thread and std::mutex); the tests run under wine, so `ctest` in a build
# made with this file exercises the Windows program.
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRINDLEX_MINGW_ROOT /usr/x86_64-w64-mingw32 CACHE PATH "Target headers and libraries")

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the target tree only; programs (the build's own tools) from
# the host.
set(CMAKE_FIND_ROOT_PATH ${BRINDLEX_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that needs nothing beside it: the compiler's runtimes linked in. The linker would
# write the time of the link into the header (and so into its checksum); without it the same
# sources give the same program at any time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# GoogleTest is built for the target from its sources; the machine's package is for Linux.
set(BRINDLEX_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")

# Every target program (test discovery included) runs through wine, quietly.
set(CMAKE_CROSSCOMPILING_EMULATOR env;WINEDEBUG=-all;wine)
