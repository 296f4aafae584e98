# cmake -DEXE=... -DPICTURE=... -DREADME=... -DLICENSE=... -DSTRIP=... -DZIP=...
#       -DTOUCH=... -DGIT=... -DSOURCE_DIR=... -DSTAGE=... -DARCHIVE=... -DSUMS=...
#       -P PackRelease.cmake
# Packs the release archive so that the same sources give the same bytes on
# any machine, in any folder, at any time: the entries in a fixed order, each
# dated SOURCE_DATE_EPOCH (from the environment, else the last commit's date,
# else a fixed date), with fixed modes and no owner or extra times (zip -X).
# The texts get Windows line ends, for Notepad. Writes SUMS beside the
# archive, in sha256sum's format. Each output is replaced only when its bytes
# change.
cmake_minimum_required(VERSION 3.25)

foreach(name EXE PICTURE README LICENSE STRIP ZIP TOUCH SOURCE_DIR STAGE ARCHIVE SUMS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "PackRelease.cmake needs -D${name}=...")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseDate.cmake)
set(epoch ${release_epoch})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

# text_with_crlf(<from> <to>): the text with every line ended by CR LF, also
# where the checkout already gave it CR LF.
function(text_with_crlf from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

get_filename_component(stage_parent ${STAGE} DIRECTORY)
get_filename_component(folder ${STAGE} NAME)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/quorrelin.exe)
# strip stamps its own time into the PE header unless given one: none, as
# the linker leaves it.
run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${STRIP} ${STAGE}/quorrelin.exe)
file(COPY_FILE ${PICTURE} ${STAGE}/background.bmp)
text_with_crlf(${README} ${STAGE}/readme.txt)
text_with_crlf(${LICENSE} ${STAGE}/LICENSE.txt)

set(entries LICENSE.txt background.bmp quorrelin.exe readme.txt)
list(SORT entries)
set(names ${folder}/)
foreach(entry ${entries})
  if(entry STREQUAL "quorrelin.exe")
    file(CHMOD ${STAGE}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${STAGE}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  list(APPEND names ${folder}/${entry})
endforeach()
file(CHMOD ${STAGE} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The folder last: being written into changes its time, dating its files
# does not.
foreach(entry ${entries} .)
  run(${TOUCH} -d @${epoch} ${STAGE}/${entry})
endforeach()

# zip keeps local times: in UTC they are the epoch's.
set(packed ${stage_parent}/packed.zip)
file(REMOVE ${packed})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -q ${packed} ${names}
                WORKING_DIRECTORY ${stage_parent} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zip could not pack ${packed} (${status})")
endif()

file(SHA256 ${packed} hash)
get_filename_component(archive_name ${ARCHIVE} NAME)
file(WRITE ${stage_parent}/SHA256SUMS "${hash}  ${archive_name}\n")
file(COPY_FILE ${packed} ${ARCHIVE} ONLY_IF_DIFFERENT)
file(COPY_FILE ${stage_parent}/SHA256SUMS ${SUMS} ONLY_IF_DIFFERENT)
