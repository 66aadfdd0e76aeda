// The "key = value" text of the kit's own setting assets (endpoints, ads, attribution): one
// setting a line, blanks around key and value dropped, empty lines and lines starting with '#'
// passed over.
#pragma once

#include <functional>
#include <string>

namespace Tarvo {

std::string Trim(const std::string& s);

struct SettingLine {
  int number = 0;  // from 1, for the log line of a setting that is not understood
  bool hasEquals = false;
  std::string key, value;  // empty without '='
};

void ForEachSettingLine(const std::string& text, const std::function<void(const SettingLine&)>& visit);

}  // namespace Tarvo
