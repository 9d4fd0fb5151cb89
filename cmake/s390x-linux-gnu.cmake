# Cross build for IBM Z Linux (s390x, big-endian) with the Debian cross compiler; the tests run
# under qemu-user. The target tree has no locale data and the host's is little-endian, which
# big-endian glibc rejects: the test build makes its own C.UTF-8 (see tests/CMakeLists.txt).
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(BRINDLEX_TRIPLE s390x-linux-gnu)
set(BRINDLEX_PROCESSOR s390x)
set(BRINDLEX_RUNNER qemu-s390x;-L;<sysroot>)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
