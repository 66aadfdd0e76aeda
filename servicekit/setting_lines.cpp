/*
 * Splits setting text into lines and hands each usable one to a visitor, in text order and before
 * the call returns. Every line is trimmed before it is tested, so an indented '#' still starts a
 * comment.
 */
#include "servicekit/setting_lines.h"

#include <cctype>
#include <sstream>

namespace Tarvo {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

void ForEachSettingLine(const std::string& text, const std::function<void(const SettingLine&)>& visit) {
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    SettingLine setting;
    setting.number = number;
    // Only the first '=' divides: "a = b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    setting.hasEquals = eq != std::string::npos;
    if (setting.hasEquals) {
      setting.key = Trim(line.substr(0, eq));
      setting.value = Trim(line.substr(eq + 1));
    }
    visit(setting);
  }
}

}  // namespace Tarvo
