/*
 * Works out the path from the environment at each call and does not create the folder.
 */
#include "platform/store/data_folder.h"

#include <cstdlib>

namespace store {

std::filesystem::path DataFolder() {
  namespace fs = std::filesystem;
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is ignored, as the XDG specification asks.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  return base / "chess-game";
}

}  // namespace store
