# What every shell shares: the smoothed animation clock and the frame-rate
# title text. Pure code, built and tested everywhere.
quorrelin_library(quorrelin_shell
  frame_clock.cpp
  frame_title.cpp)
target_link_libraries(quorrelin_shell PUBLIC quorrelin_core)
