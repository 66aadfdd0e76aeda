# Frame time of the scene "Game" in the window (update plus draw), 2D and 3D, over a
# computer-against-computer game at level 10.
chess_add_bench(desktop_frame_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_frame.cpp
  ${PROJECT_SOURCE_DIR}/tests/desktop/xvfb_display.cpp LIBS scenes desktop)
