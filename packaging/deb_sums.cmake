# Run by cpack once the .deb is made (CPACK_POST_BUILD_SCRIPTS). CPack gives
# the .deb's three members the modes of its temporary files, which follow
# the umask of the build: they are packed again with ar's deterministic mode
# (modes 0644, owner 0, date 0), in the order dpkg wants. Then SHA256SUMS
# beside the .deb, in sha256sum's format, as the release zip has one.
set(lines "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(members ${CPACK_TOPLEVEL_DIRECTORY}/members)
  file(REMOVE_RECURSE ${members})
  file(MAKE_DIRECTORY ${members})
  execute_process(COMMAND ${CPACK_QUORRELIN_AR} x ${package}
                  WORKING_DIRECTORY ${members} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ar could not unpack ${package}")
  endif()
  file(REMOVE ${package})
  execute_process(COMMAND ${CPACK_QUORRELIN_AR} rcD ${package}
                          debian-binary control.tar.gz data.tar.gz
                  WORKING_DIRECTORY ${members} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ar could not pack ${package} again")
  endif()
  file(SHA256 ${package} hash)
  string(APPEND lines "${hash}  ${name}\n")
endforeach()
if(NOT lines)
  message(FATAL_ERROR "cpack made no package to list in SHA256SUMS")
endif()
# CPACK_PACKAGE_FILES names the packages where CPack made them, before it
# copies them to where they are wanted.
file(WRITE ${CPACK_OUTPUT_FILE_PREFIX}/SHA256SUMS "${lines}")
