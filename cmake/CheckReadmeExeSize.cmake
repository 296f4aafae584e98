# cmake -DARCHIVE=... -DREADME=... -P CheckReadmeExeSize.cmake
# README.md's size of the shipped exe ("the shipped exe is N bytes (K KiB)")
# must be that of quorrelin.exe as the release archive holds it, so that the
# figure cannot drift from the build.
# The shipped exe is built with GCC SHIPPED_WITH (Debian 12's mingw-w64);
# a build with another (COMPILER_VERSION) has other bytes, and is skipped.
foreach(name ARCHIVE README COMPILER_VERSION SHIPPED_WITH)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "CheckReadmeExeSize.cmake needs -D${name}=...")
  endif()
endforeach()
string(REGEX MATCH "^[0-9]+" major "${COMPILER_VERSION}")
if(NOT major STREQUAL SHIPPED_WITH)
  message("readme_exe_size skipped: README.md gives the size of the exe GCC ${SHIPPED_WITH}'s "
          "mingw-w64 builds; this build's is GCC ${COMPILER_VERSION}")
  return()
endif()
set(work ${CMAKE_CURRENT_BINARY_DIR}/readme-exe-size)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(ARCHIVE_EXTRACT INPUT ${ARCHIVE} DESTINATION ${work} PATTERNS quorrelin/quorrelin.exe)
if(NOT EXISTS ${work}/quorrelin/quorrelin.exe)
  message(FATAL_ERROR "${ARCHIVE} holds no quorrelin/quorrelin.exe")
endif()
file(SIZE ${work}/quorrelin/quorrelin.exe bytes)

file(READ ${README} text)
string(REGEX REPLACE "[ \n]+" " " text "${text}")
if(NOT text MATCHES "shipped exe is ([0-9,]+) bytes \\(([0-9.]+) KiB\\)")
  message(FATAL_ERROR "README.md does not say \"the shipped exe is N bytes (K KiB)\"")
endif()
string(REPLACE "," "" said "${CMAKE_MATCH_1}")
set(said_kib ${CMAKE_MATCH_2})
# One decimal, as the README gives it: bytes / 1024, rounded.
math(EXPR tenths "(${bytes} * 10 + 512) / 1024")
math(EXPR whole "${tenths} / 10")
math(EXPR tenth "${tenths} % 10")
message(STATUS "shipped exe: ${bytes} bytes (${whole}.${tenth} KiB); README.md: ${said} bytes (${said_kib} KiB)")
if(NOT said EQUAL bytes OR NOT said_kib STREQUAL "${whole}.${tenth}")
  message(FATAL_ERROR "README.md gives the shipped exe as ${CMAKE_MATCH_1} bytes (${said_kib} KiB); "
                      "it is ${bytes} bytes (${whole}.${tenth} KiB)")
endif()
