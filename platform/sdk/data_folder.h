// Where the stand-ins keep their files for people to read: the game's folder under the user's
// data folder ($XDG_DATA_HOME/chess-game, or ~/.local/share/chess-game).
#pragma once

#include <filesystem>

namespace sdk {

std::filesystem::path DataFolder();

}  // namespace sdk
