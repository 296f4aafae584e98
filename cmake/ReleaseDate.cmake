# Included by the scripts that pack and check the release archive, so that
# both date its entries alike: sets release_epoch to SOURCE_DATE_EPOCH (from
# the environment), else the last commit's time when SOURCE_DIR is itself the
# top of a git checkout (GIT names git, if found), else 2026-01-01 00:00:00
# UTC. Rounded down to an even second: a zip entry's time has two-second
# steps and zip rounds an odd second up, which would move a 23:59:59 commit
# into the next day.
set(release_epoch 1767225600)
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(release_epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(GIT)
  # Only the checkout that is the source tree itself, not one it lies in.
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  file(REAL_PATH "${SOURCE_DIR}" source_real)
  if(status EQUAL 0)
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND top STREQUAL source_real)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(release_epoch ${commit_time})
    endif()
  endif()
endif()
if(NOT release_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${release_epoch}', not a number of seconds")
endif()
math(EXPR release_epoch "${release_epoch} - ${release_epoch} % 2")
