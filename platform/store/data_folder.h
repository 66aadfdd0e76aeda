// The game's folder under the user's data folder ($XDG_DATA_HOME/chess-game, or
// ~/.local/share/chess-game): the store's file and the stand-ins' readable files live there.
#pragma once

#include <filesystem>

namespace store {

std::filesystem::path DataFolder();

}  // namespace store
