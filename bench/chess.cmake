# Engine board and computer opponents: perft speed, one search step per level, and the heap use of
# listing moves.
chess_add_bench(chess_perft_bench SOURCES chess_perft.cpp LIBS chess)
chess_add_bench(chess_engine_step_bench SOURCES chess_engine_step.cpp LIBS chess)
chess_add_bench(chess_alloc_bench SOURCES chess_alloc.cpp LIBS chess)
# Instruction counts of every step under callgrind (its own main: not a timing benchmark).
add_executable(chess_step_instructions chess_step_instructions.cpp)
target_link_libraries(chess_step_instructions PRIVATE chess)
