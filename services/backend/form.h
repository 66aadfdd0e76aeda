// The posted form (application/x-www-form-urlencoded). Lookups that fail throw FormError,
// whose text goes back to the game as the reply's error, before anything is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

class FormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Form {
 public:
  // Throws FormError on a broken percent-escape.
  static Form Parse(std::string_view body);

  std::optional<std::string> Find(std::string_view name) const;
  std::string Text(std::string_view name) const;
  // Also throws when the text is longer than maxBytes.
  std::string Text(std::string_view name, size_t maxBytes) const;
  int32_t Int(std::string_view name) const;
  int64_t Long(std::string_view name) const;
  // Every field in the order sent.
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// Strict decimal: an optional '-', then digits only, and within range.
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t min, int64_t max);

}  // namespace backend
