# cmake -DARCHIVE=... -DEXE=... -DSTRIP=... -DOBJDUMP=... -P CheckReleaseArchive.cmake
# Unpacks the release archive and checks that it holds exactly the exe, the
# picture and the readme, in one folder; that the exe is the one built,
# stripped (the same sections as the built one stripped here); and that it
# has no symbol table left.
set(work ${CMAKE_CURRENT_BINARY_DIR}/release-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE} WORKING_DIRECTORY ${work}/unpacked
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ARCHIVE}")
endif()
file(GLOB_RECURSE found RELATIVE ${work}/unpacked ${work}/unpacked/*)
list(SORT found)
set(expected quorrelin/background.bmp quorrelin/quorrelin.exe quorrelin/readme.txt)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the archive holds '${found}', not '${expected}'")
endif()

set(packed ${work}/unpacked/quorrelin/quorrelin.exe)
file(COPY_FILE ${EXE} ${work}/built-stripped.exe)
execute_process(COMMAND ${STRIP} ${work}/built-stripped.exe RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot strip a copy of ${EXE}")
endif()
# strip stamps the time into the PE header (and so its checksum): the
# sections' contents must agree byte for byte.
function(section_contents file result)
  execute_process(COMMAND ${OBJDUMP} -s ${file} OUTPUT_VARIABLE contents RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${file}")
  endif()
  # The first lines name the file.
  string(REPLACE "${file}" "" contents "${contents}")
  string(SHA256 hash "${contents}")
  set(${result} ${hash} PARENT_SCOPE)
endfunction()
section_contents(${packed} packed_sections)
section_contents(${work}/built-stripped.exe expected_sections)
if(NOT packed_sections STREQUAL expected_sections)
  message(FATAL_ERROR "the packed exe is not the built one, stripped")
endif()

# objdump -h lists the sections: a stripped PE keeps no .symtab/.debug_*.
execute_process(COMMAND ${OBJDUMP} -h ${packed} OUTPUT_VARIABLE sections RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump cannot read the packed exe")
endif()
if(sections MATCHES "\\.debug_|\\.stab")
  message(FATAL_ERROR "the packed exe still holds debugging sections:\n${sections}")
endif()
execute_process(COMMAND ${OBJDUMP} -t ${packed} OUTPUT_VARIABLE symbols)
string(REGEX MATCHALL "\\[ *[0-9]+\\]" entries "${symbols}")
list(LENGTH entries symbol_count)
if(NOT symbol_count EQUAL 0)
  message(FATAL_ERROR "the packed exe still has ${symbol_count} symbols")
endif()
file(SIZE ${EXE} built_size)
file(SIZE ${packed} packed_size)
message(STATUS "release archive holds ${found}; exe ${packed_size} bytes (built: ${built_size})")
