// Where the back-end keeps its database when no --db is given.
#pragma once

#include <string>

namespace backend {

// $XDG_DATA_HOME/chess-game/backend.sqlite3, else ~/.local/share/chess-game/backend.sqlite3.
std::string DefaultDatabasePath();

}  // namespace backend
