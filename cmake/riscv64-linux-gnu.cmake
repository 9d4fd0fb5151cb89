# Cross build for 64-bit RISC-V Linux with the Debian cross compiler; the tests run under
# qemu-user. Its compiler makes no single-byte atomic lock-free by promise.
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/riscv64-linux-gnu.cmake
set(BRINDLEX_TRIPLE riscv64-linux-gnu)
set(BRINDLEX_PROCESSOR riscv64)
set(BRINDLEX_RUNNER qemu-riscv64;-L;<sysroot>)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
