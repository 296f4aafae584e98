# The exe's version resource and icon (quorrelin.rc.in), compiled with the
# toolchain's windres. Included where the quorrelin exe is defined.
enable_language(RC)

# FILEVERSION wants four numbers; the project's version may give fewer.
set(QUORRELIN_VERSION_COMMAS "")
foreach(part MAJOR MINOR PATCH TWEAK)
  set(number ${PROJECT_VERSION_${part}})
  if(number STREQUAL "")
    set(number 0)
  endif()
  list(APPEND QUORRELIN_VERSION_COMMAS ${number})
endforeach()
string(REPLACE ";" "," QUORRELIN_VERSION_COMMAS "${QUORRELIN_VERSION_COMMAS}")

set(QUORRELIN_RC ${CMAKE_CURRENT_BINARY_DIR}/quorrelin.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorrelin.rc.in ${QUORRELIN_RC} @ONLY)
target_sources(quorrelin PRIVATE ${QUORRELIN_RC})
# windres reads the icon; the icon is drawn at build time.
set_source_files_properties(${QUORRELIN_RC} PROPERTIES OBJECT_DEPENDS ${QUORRELIN_ICON})
add_dependencies(quorrelin icon)
