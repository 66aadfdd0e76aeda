#include "servicekit/secret_mask.h"

namespace Tarvo {

std::string MaskSecret(const std::string& text) {
  if (text.empty()) return text;
  if (text.size() <= 4) return "****";
  // Keep whole UTF-8 characters: step back over continuation bytes.
  size_t start = text.size();
  for (int kept = 0; kept < 4 && start > 0;) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) ++kept;
  }
  return "****" + text.substr(start);
}

}  // namespace Tarvo
