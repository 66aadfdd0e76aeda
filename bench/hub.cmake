# chess-hub under relay load: rooms of two raw streams bouncing moves on loopback.
chess_add_bench(hub_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_relay.cpp LIBS hub)
