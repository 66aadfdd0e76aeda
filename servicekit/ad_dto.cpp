#include "servicekit/records/ad_dto.h"

#include <algorithm>
#include <cctype>

#include "servicekit/user.h"

namespace Tarvo::Ad {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool AdDto::JudgeLanguage() {
  if (!_judgeLanguage) _judgeLanguage = JudgeLanguage(language, SystemLanguageName());
  return *_judgeLanguage;
}

// Entries match by containment and are not trimmed, so " japanese" still serves Japanese; an
// entry with "!" never decides, and a list made only of such entries serves everyone.
bool AdDto::JudgeLanguage(const std::optional<std::string>& language, std::string_view languageName) {
  if (!language || language->empty()) return true;
  const std::string name = Lower(languageName);
  bool anyDeciding = false;
  std::string_view rest = *language;
  while (true) {
    size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    if (!entry.empty() && entry.find('!') == std::string_view::npos) {
      anyDeciding = true;
      if (Lower(entry).find(name) != std::string::npos) return true;
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return !anyDeciding;
}

}  // namespace Tarvo::Ad
