/*
 * Keeps the install referrer's values in the key-value store and breaks the plug-in's answer into
 * them. Times are written as decimal text and the query as joined pairs, so the getters parse
 * again on each read. StoreAnswer writes through the same setters, part by part, and reads the
 * referrer back before deriving the query from it.
 */
#include <charconv>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "servicekit/install_referrer.h"

namespace Tarvo {
namespace {

// The whole text must be one number that fits 64 bits: "-5" reads, while "12x", " 12", "+12" and
// an overflowing value give none.
std::optional<std::int64_t> ParseDecimal(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

// A time stored by an older build or a damaged file reads as never stored.
std::int64_t ReadTime(const char* key) {
  const std::string text = store::Prefs::GetString(key);
  if (text.empty()) return 0;
  auto value = ParseDecimal(text);
  if (!value) {
    engine::Log::Error(std::string("Tarvo.InstallReferrer : the stored time \"") + text + "\" is not a decimal integer");
    return 0;
  }
  return *value;
}

}  // namespace

bool InstallReferrer::IsRegistered() { return store::Prefs::GetInt(IsRegisteredKey, 0) == 1; }

void InstallReferrer::SetIsRegistered(bool value) { store::Prefs::SetInt(IsRegisteredKey, value ? 1 : 0); }

std::optional<std::string> InstallReferrer::Referrer() {
  // The key is tested first so that a stored empty referrer stays distinct from one that was never
  // stored.
  if (!store::Prefs::HasKey(ReferrerKey)) return std::nullopt;
  return store::Prefs::GetString(ReferrerKey);
}

void InstallReferrer::SetReferrer(const std::string& value) { store::Prefs::SetString(ReferrerKey, value); }

std::int64_t InstallReferrer::Click() { return ReadTime(ClickKey); }

void InstallReferrer::SetClick(std::int64_t value) { store::Prefs::SetString(ClickKey, std::to_string(value)); }

std::int64_t InstallReferrer::Begin() { return ReadTime(BeginKey); }

void InstallReferrer::SetBegin(std::int64_t value) { store::Prefs::SetString(BeginKey, std::to_string(value)); }

std::optional<NameValueCollection> InstallReferrer::Query() {
  const std::string text = store::Prefs::GetString(QueryKey);
  if (text.empty()) return std::nullopt;
  return ParseQueryString(text);
}

void InstallReferrer::SetQuery(const std::optional<NameValueCollection>& value) {
  store::Prefs::SetString(QueryKey, value ? value->ToQueryText() : std::string());
}

// For "a=1,100,200" this stores the referrer "a=1", click 100, begin 200 and the query a=1. Parts
// after the third are ignored. The split comes before any unescaping, so a "%2C" in the referrer
// does not divide it.
bool InstallReferrer::StoreAnswer(const std::string& answer) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (auto at = answer.find(','); at != std::string::npos; at = answer.find(',', start)) {
    parts.push_back(answer.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(answer.substr(start));

  auto fail = [&answer](const std::string& why) {
    engine::Log::Error("Tarvo.InstallReferrer.GetReferrer : " + why + " in the answer \"" + answer + "\"");
    return false;
  };
  // Each part is stored before the next is checked, so "a=1,x,200" replaces the referrer and
  // leaves both stored times alone.
  SetReferrer(parts[0]);
  if (parts.size() < 2) return fail("no click time");
  auto click = ParseDecimal(parts[1]);
  if (!click) return fail("the click time is not a decimal integer");
  SetClick(*click);
  if (parts.size() < 3) return fail("no begin time");
  auto begin = ParseDecimal(parts[2]);
  if (!begin) return fail("the begin time is not a decimal integer");
  SetBegin(*begin);

  const std::string referrer = Referrer().value_or("");
  // An empty referrer has no query to parse, yet the answer counts as read because both times were
  // good.
  if (referrer.empty()) return true;
  std::optional<NameValueCollection> query = ParseQueryString(referrer);
  if (!query->HasNamedEntry()) {
    query = ParseQueryString(UnescapeUrl(referrer));
    // With no name in either form, as for "=x", the query is dropped and the empty text stored,
    // which Query reads as none.
    if (!query->HasNamedEntry()) query.reset();
  }
  SetQuery(query);
  return true;
}

}  // namespace Tarvo
