# Run by cpack once the .deb is made (CPACK_POST_BUILD_SCRIPTS): SHA256SUMS
# beside it, in sha256sum's format, as the release zip has one.
set(lines "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 ${package} hash)
  get_filename_component(name ${package} NAME)
  string(APPEND lines "${hash}  ${name}\n")
endforeach()
if(NOT lines)
  message(FATAL_ERROR "cpack made no package to list in SHA256SUMS")
endif()
# CPACK_PACKAGE_FILES names the packages where CPack made them, before it
# copies them to where they are wanted.
file(WRITE ${CPACK_OUTPUT_FILE_PREFIX}/SHA256SUMS "${lines}")
