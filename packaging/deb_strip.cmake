# Run by cpack once the files are staged and stripped, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the program also loses the .comment section,
# the compilers' names and versions, as dh_strip does for Debian's packages.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no program staged under usr/bin to strip")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_QUORRELIN_STRIP} --remove-section=.comment ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip could not remove .comment from ${program}")
  endif()
endforeach()
