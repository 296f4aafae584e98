# The Windows shell and the exe. The shell is a library of its own so that
# its tests link it with the real scene and swap single Win32 calls.
quorrelin_library(quorrelin_shell_win32
  win32_api.cpp
  window_records.cpp
  render_window.cpp
  window_proc.cpp
  run_application.cpp
  program_start.cpp)
target_link_libraries(quorrelin_shell_win32 PUBLIC
  quorrelin_shell quorrelin_core ${QUORRELIN_GL_LIBS} gdi32 user32)
if(TARGET quorrelin_render)
  target_link_libraries(quorrelin_shell_win32 PUBLIC quorrelin_render)
endif()

add_executable(quorrelin entry_win32.cpp)
quorrelin_defaults(quorrelin)
target_link_libraries(quorrelin PRIVATE quorrelin_shell_win32)
# A GUI program: no console window opens with it.
target_link_options(quorrelin PRIVATE -mwindows)
set_target_properties(quorrelin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORRELIN_BIN_DIR})
# The picture it loads lands beside it.
add_dependencies(quorrelin background)
