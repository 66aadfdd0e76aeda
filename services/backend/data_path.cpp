#include "services/backend/data_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

std::optional<std::string> FolderUnwritable(const std::string& dbPath) {
  std::filesystem::path folder = std::filesystem::path(dbPath).parent_path();
  if (folder.empty()) folder = ".";
  std::string probe = (folder / ".chess-backend-probe-XXXXXX").string();
  int fd = mkstemp(probe.data());
  if (fd < 0) return std::string(std::strerror(errno));
  close(fd);
  unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace backend
