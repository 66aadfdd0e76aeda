chess_add_bench(backend_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/backend_load.cpp LIBS backend)
# The storage-engine cases run the real executable, one or two of it.
add_dependencies(backend_bench chess-backend)
target_compile_definitions(backend_bench PRIVATE CHESS_BACKEND_EXE="$<TARGET_FILE:chess-backend>")
