/*
 * Reads seed SQL from disk: one function returns a whole file as text, the other looks beside the
 * main seed for a second script and returns nothing when that file does not exist.
 */
#include "services/backend/store_seed.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/backend/store_error.h"

namespace backend {

std::string ReadSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DatabaseError("cannot read seed file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> HouseAdSeedPath(const std::string& seedPath) {
  std::filesystem::path path = std::filesystem::path(seedPath).parent_path() / "house_ads.sql";
  if (!std::filesystem::exists(path)) return std::nullopt;
  return path.string();
}

}  // namespace backend
