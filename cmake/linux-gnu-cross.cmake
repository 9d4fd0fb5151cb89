# What every cross build for a Debian Linux target shares; each cmake/<triple>.cmake sets
#   BRINDLEX_TRIPLE     the GNU triple of the cross compiler (aarch64-linux-gnu, ...)
#   BRINDLEX_PROCESSOR  CMAKE_SYSTEM_PROCESSOR
#   BRINDLEX_RUNNER     how a target program is started on this machine, before the program's
#                       path (an emulator, or a loader); <sysroot> stands for the target tree
# and then includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BRINDLEX_PROCESSOR})

set(BRINDLEX_SYSROOT /usr/${BRINDLEX_TRIPLE} CACHE PATH
    "Target libraries and dynamic loader for the cross build")

set(CMAKE_C_COMPILER ${BRINDLEX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRINDLEX_TRIPLE}-g++)

# Libraries and headers come from the target tree only; programs (the build's own tools) from
# the host. A library that only the host has (libtinfo, say) is therefore not found, and the
# build goes on without it.
set(CMAKE_FIND_ROOT_PATH ${BRINDLEX_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would answer with the host's .pc files; point it at the target tree instead.
set(ENV{PKG_CONFIG_LIBDIR} ${BRINDLEX_SYSROOT}/lib/pkgconfig:${BRINDLEX_SYSROOT}/share/pkgconfig)

# The host has no GoogleTest built for the target: build it from its sources.
set(BRINDLEX_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from the sources in /usr/src/googletest")

# Every target program (test discovery included) runs through the runner.
string(REPLACE "<sysroot>" "${BRINDLEX_SYSROOT}" CMAKE_CROSSCOMPILING_EMULATOR "${BRINDLEX_RUNNER}")
