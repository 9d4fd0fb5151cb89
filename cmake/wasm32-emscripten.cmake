# Build for WebAssembly with the machine's emscripten (Debian's package, 3.1.6): the program as one
# offline web page, the unit tests as programs that node runs, so `ctest` in a build made with
# this file runs the unit suite in WebAssembly and the page in browsers.
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake
set(BRINDLEX_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")

# The JavaScript tools inside emcc need the modules of Debian's node packages (acorn), which node
# does not find by itself; configure runs emcc too, so the variable is set for it as well.
set(BRINDLEX_NODE_PATH /usr/share/nodejs CACHE PATH "The node modules that emcc's tools need")
set(ENV{NODE_PATH} ${BRINDLEX_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRINDLEX_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRINDLEX_NODE_PATH})

# The test programs run under the machine's node as it is: emcmake's default adds a flag for
# threads that node 20 refuses.
find_program(BRINDLEX_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRINDLEX_NODE})

# GoogleTest is built for the target from its sources; the machine's package is for Linux.
set(BRINDLEX_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from /usr/src/googletest")

include(${BRINDLEX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
