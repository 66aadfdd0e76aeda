// One flat JSON object on one line, for the stand-ins' record files.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

std::string JsonEscape(const std::string& text);
// {"k":"v",...} with every value a string, in the given order.
std::string JsonLine(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace sdk
