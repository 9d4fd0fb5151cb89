# Cross build for 64-bit ARM Linux with the Debian cross compiler; the tests run under
# qemu-user, so `ctest` in a build made with this file exercises the aarch64 code.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(BRINDLEX_TRIPLE aarch64-linux-gnu)
set(BRINDLEX_PROCESSOR aarch64)
set(BRINDLEX_RUNNER qemu-aarch64;-L;<sysroot>)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
