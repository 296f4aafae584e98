# The web build: Emscripten's own toolchain file, plus what Debian's package
# needs to link without a network. Its optimiser runs on node and needs
# acorn, which node-acorn installs under /usr/share/nodejs, where node does
# not look by itself; every link step is given that NODE_PATH, however the
# build is started. Debian's system-library cache is prebuilt and frozen, so
# nothing is written there, whether the build runs as root or not.
if(NOT EMSCRIPTEN_ROOT_PATH)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
  set(QUORRELIN_NODE_PATH "$ENV{NODE_PATH}:/usr/share/nodejs")
else()
  set(QUORRELIN_NODE_PATH /usr/share/nodejs)
endif()
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUORRELIN_NODE_PATH}
    CACHE STRING "Runs emcc's link step with acorn in reach")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUORRELIN_NODE_PATH}
    CACHE STRING "Runs em++'s link step with acorn in reach")
