#include "services/backend/database_address.h"

#include <cctype>
#include <regex>

namespace backend {

namespace {

constexpr std::string_view kHidden = "***";

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// postgresql://user:secret@host/db?password=secret: the user's password sits between the first
// ':' of the part before the '@' and that '@'.
std::string RedactUri(std::string uri) {
  size_t scheme = uri.find("://");
  size_t authorityStart = scheme + 3;
  size_t authorityEnd = uri.find_first_of("/?", authorityStart);
  if (authorityEnd == std::string::npos) authorityEnd = uri.size();
  size_t at = uri.rfind('@', authorityEnd);
  if (at != std::string::npos && at >= authorityStart) {
    size_t colon = uri.find(':', authorityStart);
    if (colon != std::string::npos && colon < at) uri.replace(colon + 1, at - colon - 1, kHidden);
  }
  static const std::regex query(R"(([?&]password=)[^&]*)", std::regex::icase);
  return std::regex_replace(uri, query, "$1***");
}

// host=a password='it''s secret' dbname=b: a value is a word or a quoted text with \' escapes.
std::string RedactKeywords(std::string_view text) {
  static const std::regex password(R"((password\s*=\s*)('(\\.|[^'\\])*'|\S*))");
  return std::regex_replace(std::string(text), password, "$1***");
}

}  // namespace

bool IsPostgresAddress(std::string_view db) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return true;
  size_t i = 0;
  while (i < db.size() && IsKeyChar(db[i])) ++i;
  if (i == 0) return false;
  while (i < db.size() && db[i] == ' ') ++i;
  return i < db.size() && db[i] == '=';
}

std::string RedactedAddress(std::string_view db) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return RedactUri(std::string(db));
  if (IsPostgresAddress(db)) return RedactKeywords(db);
  return std::string(db);
}

}  // namespace backend
