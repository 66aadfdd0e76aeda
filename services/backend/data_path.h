// Where the back-end keeps its database when no --db is given.
#pragma once

#include <optional>
#include <string>

namespace backend {

// $XDG_DATA_HOME/chess-game/backend.sqlite3, else ~/.local/share/chess-game/backend.sqlite3.
std::string DefaultDatabasePath();

// Why no new file can be made in the database's folder (the database needs it for the file itself
// and its journals), or nothing when one can. Tries it, since neither the mode bits nor access()
// tell for root, a read-only mount or a full disk.
std::optional<std::string> FolderUnwritable(const std::string& dbPath);

}  // namespace backend
