// The seed scripts, read the same way by both engines.
#pragma once

#include <optional>
#include <string>

namespace backend {

// The whole text of a seed script; throws DatabaseError when it cannot be read.
std::string ReadSeed(const std::string& path);

// "house_ads.sql" beside the main seed, when there is one: a custom main seed without it simply
// serves no creatives.
std::optional<std::string> HouseAdSeedPath(const std::string& seedPath);

}  // namespace backend
