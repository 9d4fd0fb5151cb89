# Cross build for 32-bit ARM Linux (ARMv7, hard float) with the Debian cross compiler; the tests
# run under qemu-user. A 32-bit target: the compiler has no 128-bit integer type.
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(BRINDLEX_TRIPLE arm-linux-gnueabihf)
set(BRINDLEX_PROCESSOR arm)
set(BRINDLEX_RUNNER qemu-arm;-L;<sysroot>)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
