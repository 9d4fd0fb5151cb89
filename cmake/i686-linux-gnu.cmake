# Cross build for 32-bit x86 Linux with the Debian cross compiler. An x86-64 kernel runs i386
# programs itself, so no emulator is needed: the target tree's own dynamic loader starts them
# with the target's libraries. (qemu-i386 would do too, but the child of a fork() spins in it.)
# Floating point is the x87's here, which quietens a signalling NaN that passes through it.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(BRINDLEX_TRIPLE i686-linux-gnu)
set(BRINDLEX_PROCESSOR i686)
set(BRINDLEX_RUNNER <sysroot>/lib/ld-linux.so.2;--library-path;<sysroot>/lib)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
