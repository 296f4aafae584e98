# The native shell on SDL2: the same program as the Windows exe, for Linux.
# Built only where SDL2 and GL are both at hand.
find_package(SDL2 CONFIG QUIET)

if(SDL2_FOUND AND TARGET SDL2::SDL2 AND QUORRELIN_HAVE_GL)
  # The shell without the scene, so that its tests can put a scene of their
  # own in its place.
  quorrelin_library(quorrelin_shell_sdl
    frame_title_sdl.cpp
    message_box_sdl.cpp
    render_window_sdl.cpp
    run_application_sdl.cpp
    tick_timer_sdl.cpp
    virtual_key_sdl.cpp
    window_events_sdl.cpp
    window_state_sdl.cpp)
  # The clock and the title text are the Windows shell's too.
  target_link_libraries(quorrelin_shell_sdl PUBLIC quorrelin_shell quorrelin_core SDL2::SDL2)
endif()

# The native program, beside its picture as on Windows.
if(TARGET quorrelin_shell_sdl AND TARGET quorrelin_render)
  add_executable(quorrelin entry_sdl.cpp)
  quorrelin_defaults(quorrelin)
  target_link_libraries(quorrelin PRIVATE quorrelin_shell_sdl quorrelin_render ${QUORRELIN_GL_LIBS})
  set_target_properties(quorrelin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORRELIN_BIN_DIR})
  add_dependencies(quorrelin background)
endif()
