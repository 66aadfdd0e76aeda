# chess-hub under relay load: rooms of two raw streams bouncing moves on loopback.
chess_add_bench(hub_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_relay.cpp LIBS hub)
# The flood case measures the shipped executable in a process of its own.
if(TARGET chess-hub)
  add_dependencies(hub_bench chess-hub)
  target_compile_definitions(hub_bench PRIVATE CHESS_HUB_EXE="$<TARGET_FILE:chess-hub>")
endif()
