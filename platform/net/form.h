// Name/value text fields posted as an HTML form (application/x-www-form-urlencoded, UTF-8),
// kept in the order they were added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace net {

class Form {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
  }
  const std::vector<Field>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

  // The headers a POST of this form carries.
  std::vector<Field> headers() const { return {{"Content-Type", kContentType}}; }
  // The encoded body: name=value pairs joined by "&".
  std::string data() const;

  static constexpr const char* kContentType = "application/x-www-form-urlencoded";

 private:
  std::vector<Field> fields_;
};

// Form encoding of one text: letters, digits and "*-._" stay, a blank becomes "+", every other
// byte becomes %XX.
std::string FormEscape(const std::string& text);

}  // namespace net
