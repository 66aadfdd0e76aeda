chess_add_bench(backend_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/backend_load.cpp LIBS backend)
