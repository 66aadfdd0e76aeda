// What the per-user store holds: a key and one int, float or text value.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace store {

using PrefValue = std::variant<int, float, std::string>;
using PrefEntries = std::map<std::string, PrefValue>;

}  // namespace store
