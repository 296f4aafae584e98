# cmake -DARCHIVE=... -DEXE=... -P CheckReleaseArchive.cmake
# Unpacks the release archive and checks that it holds exactly the exe, the
# picture and the readme, in one folder, and that the exe is the one built.
set(work ${CMAKE_CURRENT_BINARY_DIR}/release-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE} WORKING_DIRECTORY ${work}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ARCHIVE}")
endif()
file(GLOB_RECURSE found RELATIVE ${work} ${work}/*)
list(SORT found)
set(expected quorrelin/background.bmp quorrelin/quorrelin.exe quorrelin/readme.txt)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the archive holds '${found}', not '${expected}'")
endif()
file(SHA256 ${work}/quorrelin/quorrelin.exe packed)
file(SHA256 ${EXE} built)
if(NOT packed STREQUAL built)
  message(FATAL_ERROR "the packed exe is not the one built")
endif()
message(STATUS "release archive holds ${found}")
