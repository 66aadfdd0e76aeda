# Frames and real time from boot to a usable "Title" on the fast path (no app-open ad shown).
chess_add_bench(start_up_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/start_up.cpp LIBS scenes servicekit)
