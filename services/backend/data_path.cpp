#include "services/backend/data_path.h"

#include <cstdlib>
#include <stdexcept>

namespace backend {

std::string DefaultDatabasePath() {
  std::string base;
  // A relative XDG_DATA_HOME is invalid by the basedir rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; pass --db");
  }
  return base + "/chess-game/backend.sqlite3";
}

}  // namespace backend
