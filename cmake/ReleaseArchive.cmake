# release_zip: the exe, its picture and a short readme in one archive, for a
# Windows user to unpack and double-click. The exe goes in stripped: a user
# has no use for its symbols, which are three quarters of its size. Included
# where the Windows exe is defined.
set(stage ${CMAKE_BINARY_DIR}/release/quorrelin)
set(archive ${CMAKE_BINARY_DIR}/quorrelin-${PROJECT_VERSION}-win32.zip)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
add_custom_command(OUTPUT ${archive}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorrelin> ${QUORRELIN_BIN_DIR}/background.bmp ${stage}
  COMMAND ${CMAKE_STRIP} ${stage}/quorrelin.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/release-readme.txt ${stage}/readme.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip quorrelin
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/release
  DEPENDS quorrelin background ${PROJECT_SOURCE_DIR}/tools/release-readme.txt
  COMMENT "Packing ${archive}")
add_custom_target(release_zip ALL DEPENDS ${archive})

# What a user unpacks: the three files in one folder, the exe the one built,
# stripped.
if(QUORRELIN_TESTS)
  add_test(NAME release_zip_contents
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${archive} -DEXE=$<TARGET_FILE:quorrelin>
            -DSTRIP=${CMAKE_STRIP} -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckReleaseArchive.cmake)
endif()
