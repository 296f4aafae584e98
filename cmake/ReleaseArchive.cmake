# release_zip: the exe, its picture, a short readme and the licence in one
# archive, for a Windows user to unpack and double-click, with SHA256SUMS
# beside it. The exe goes in stripped: a user has no use for its symbols,
# which are three quarters of its size. The same commit packs the same bytes
# (cmake/PackRelease.cmake). Included where the Windows exe is defined.
find_program(QUORRELIN_ZIP zip REQUIRED)
find_program(QUORRELIN_TOUCH touch REQUIRED)
# Without git the entries get a fixed date instead of the last commit's.
find_package(Git QUIET)

set(release_dir ${CMAKE_BINARY_DIR}/release)
set(archive ${CMAKE_BINARY_DIR}/quorrelin-${PROJECT_VERSION}-win32.zip)
set(sums ${CMAKE_BINARY_DIR}/SHA256SUMS)
# Packed on every build, since a new commit dates the entries anew without
# touching any input; the outputs are rewritten only when their bytes change.
add_custom_target(release_zip ALL
  COMMAND ${CMAKE_COMMAND}
          -DEXE=$<TARGET_FILE:quorrelin> -DPICTURE=${QUORRELIN_BIN_DIR}/background.bmp
          -DREADME=${PROJECT_SOURCE_DIR}/tools/release-readme.txt
          -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
          -DSTRIP=${CMAKE_STRIP} -DZIP=${QUORRELIN_ZIP} -DTOUCH=${QUORRELIN_TOUCH}
          -DGIT=${GIT_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DSTAGE=${release_dir}/quorrelin -DARCHIVE=${archive} -DSUMS=${sums}
          -P ${PROJECT_SOURCE_DIR}/cmake/PackRelease.cmake
  BYPRODUCTS ${archive} ${sums}
  COMMENT "Packing ${archive}"
  VERBATIM)
add_dependencies(release_zip quorrelin background)

# What a user unpacks: the four files in one folder, the exe the one built,
# stripped, the texts with Windows line ends; SHA256SUMS checks.
if(QUORRELIN_TESTS)
  find_program(QUORRELIN_SHA256SUM sha256sum REQUIRED)
  add_test(NAME release_zip_contents
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${archive} -DEXE=$<TARGET_FILE:quorrelin>
            -DSTRIP=${CMAKE_STRIP} -DOBJDUMP=${CMAKE_OBJDUMP}
            -DSHA256SUM=${QUORRELIN_SHA256SUM} -DGIT=${GIT_EXECUTABLE}
            -DREADME=${PROJECT_SOURCE_DIR}/tools/release-readme.txt
            -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckReleaseArchive.cmake)
  # README.md's exe size is the shipped one's, which Debian 12's mingw-w64
  # (GCC 12) builds; another compiler makes other bytes, and the test says
  # so and is skipped.
  add_test(NAME readme_exe_size
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${archive} -DREADME=${PROJECT_SOURCE_DIR}/README.md
            -DCOMPILER_VERSION=${CMAKE_CXX_COMPILER_VERSION} -DSHIPPED_WITH=12
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckReadmeExeSize.cmake)
  set_tests_properties(readme_exe_size PROPERTIES SKIP_REGULAR_EXPRESSION "readme_exe_size skipped: ")
  # Their kind, as tests/CMakeLists.txt names the kinds.
  set_tests_properties(release_zip_contents readme_exe_size PROPERTIES LABELS release)
endif()
