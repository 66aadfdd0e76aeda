# Knight's-tour stage lists: making and checking all 6000 stages.
chess_add_bench(knighttour_bench SOURCES knight_stages.cpp LIBS knighttour)
