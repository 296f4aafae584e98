# Settings shared by every target of our own (not by googletest).

# Warnings as errors, for program code and tests alike; and the root as the
# base of every include of our own ("core/state.h", "tests/support/...").
# Paths into the tree and the build folder are written relative to them
# (__FILE__, debug information), so that no output names the folder it was
# built in.
function(quorrelin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wpedantic -Werror
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Program code: also no exceptions and no RTTI. In the browser, where every
# byte is downloaded, optimised for size across the whole module (the last
# -O given wins over the build type's); the frame's work is GL calls, which
# this does not slow.
function(quorrelin_defaults target)
  quorrelin_warnings(${target})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Oz -flto)
    target_link_options(${target} PRIVATE -Oz -flto)
  endif()
endfunction()

# A static library of program code. Its users include its headers from the
# root as well.
function(quorrelin_library target)
  add_library(${target} STATIC ${ARGN})
  quorrelin_defaults(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A sanitized program that loads the system's X, GL or D-Bus libraries
# carries the leak check's suppressions for them in itself
# (tools/sanitizers/leak_check.cpp). Other builds have none.
function(quorrelin_leak_check target)
  if(QUORRELIN_SANITIZE AND NOT WIN32)
    target_link_libraries(${target} PRIVATE quorrelin_leak_check)
  endif()
endfunction()

# quorrelin_host_program(<output> <source> [DEPENDS files...] [LIBS names...]):
# builds a program of our own for the build machine with its own compiler,
# for a cross-compiled build whose programs cannot run here, linked with the
# build machine's libraries LIBS (-l<name>). Same warnings, as errors;
# includes from the root as everywhere.
function(quorrelin_host_program output source)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  list(TRANSFORM ARG_LIBS PREPEND -l)
  find_program(QUORRELIN_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  get_filename_component(name ${output} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUORRELIN_HOST_CXX} -std=c++17 -O2 -Wall -Wextra -Wshadow -Wpedantic -Werror
            -I${PROJECT_SOURCE_DIR} -o ${output} ${source} ${ARG_LIBS}
    DEPENDS ${source} ${ARG_DEPENDS}
    COMMENT "Building ${name} for the build machine")
endfunction()

# GL to build against: opengl32/glu32 on Windows, the system's libGL/libGLU
# natively (found in the top CMakeLists.txt). The browser has no GL 1.1: there
# QUORRELIN_HAVE_GL is false and only the WebGL 2 renderer draws.
if(WIN32)
  set(QUORRELIN_HAVE_GL TRUE)
  set(QUORRELIN_GL_LIBS opengl32 glu32)
elseif(EMSCRIPTEN)
  set(QUORRELIN_HAVE_GL FALSE)
else()
  set(QUORRELIN_HAVE_GL TRUE)
  set(QUORRELIN_GL_LIBS OpenGL::GL OpenGL::GLU)
endif()
