/*
 * Builds the back-end and hub addresses from one shared Url object, which Instance loads when
 * there is none. Resource text is split by ForEachSettingLine and stored field by field through
 * Apply. The static address methods read the shared object on each call, so UseBackend, UseHub and
 * SetInstance act on addresses built afterwards, not on strings already returned.
 */
#include "servicekit/url.h"

#include <cctype>
#include <sstream>

#include "platform/engine/log.h"
#include "servicekit/setting_lines.h"
#include "platform/engine/resources.h"

namespace Tarvo {
namespace {

// The match is exact: "True", "yes" and an empty value read as false.
bool ParseBool(const std::string& v) { return v == "true" || v == "1"; }

// Checks characters, not form. The colon lets a port through and the brackets an IPv6 literal,
// while '/', '@', '?' and blanks are refused.
bool ValidHost(const std::string& host) {
  if (host.empty()) return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  return true;
}

// Each setting overwrites its field, so when a key occurs twice the later line wins.
void Apply(Url& url, const std::string& key, const std::string& value) {
  if (key == "mvc.testMode") url._mvc._testMode = ParseBool(value);
  else if (key == "mvc.android") url._mvc._android = value;
  else if (key == "mvc.ios") url._mvc._ios = value;
  else if (key == "mvc.test") url._mvc._test = value;
  else if (key == "hub.testMode") url._hub._testMode = ParseBool(value);
  else if (key == "hub.url") url._hub._url = value;
  else if (key == "hub.test") url._hub._test = value;
  else if (key == "hub.suffix") url._hub._suffix = value;
  else if (key == "collect") url._collect = value;
}

std::shared_ptr<Url> LoadAsset() {
  auto text = engine::Resources::ReadText(Url::kResourcePath);
  // Missing text gives an object with empty addresses and test mode off, not null.
  if (!text) return std::make_shared<Url>();
  return Url::Parse(*text);
}

}  // namespace

std::shared_ptr<Url> Url::_instance;

std::optional<std::string> NormalizeBaseAddress(const std::string& text) {
  std::string s = Trim(text);
  size_t schemeEnd = s.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  std::string scheme = s.substr(0, schemeEnd);
  // The comparison is case-sensitive, so "HTTPS" is refused.
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string host = s.substr(schemeEnd + 3);
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Trailing slashes are gone by now, so "host//" passes as "host", while "host/path" still holds
  // a slash and fails.
  if (!ValidHost(host)) return std::nullopt;
  return scheme + "://" + host;
}

std::string Url::HubURL::Domain(int32_t server) const {
  if (_testMode) return _test;
  // An _url of "h", server 3 and a _suffix of "x" give "h3.x".
  return _url + std::to_string(server) + "." + _suffix;
}

std::shared_ptr<Url> Url::Parse(const std::string& text) {
  auto url = std::make_shared<Url>();
  ForEachSettingLine(text, [&url](const SettingLine& s) {
    if (s.hasEquals)
      Apply(*url, s.key, s.value);
    else
      engine::Log::Error("Url: line " + std::to_string(s.number) + " has no \"=\"; skipped");
  });
  return url;
}

std::shared_ptr<Url> Url::Instance() {
  auto& url = _instance;
  if (!url) {
    // The loader has to be registered before Load can use it; the test keeps one that is already
    // there.
    if (!engine::Resources::Has(kResourcePath)) engine::Resources::Register<Url>(kResourcePath, LoadAsset);
    url = engine::Resources::Load<Url>(kResourcePath);
    // LoadAsset does not return null, so callers can use the result without a test.
    if (!url) url = LoadAsset();
  }
  return url;
}

void Url::SetInstance(std::shared_ptr<Url> url) { _instance = std::move(url); }

bool Url::UseBackend(const std::string& base) {
  auto normal = NormalizeBaseAddress(base);
  if (!normal) return false;
  auto url = Instance();
  // Domain picks _test or _android by the flag, so both are written and the flag stays as it was.
  url->_mvc._android = *normal;
  url->_mvc._test = *normal;
  url->_collect = *normal + "/collect";
  return true;
}

bool Url::UseHub(const std::string& host) {
  std::string h = Trim(host);
  if (!ValidHost(h)) return false;
  auto url = Instance();
  // Only test mode makes Domain ignore the server number, so the flag is needed to bring every
  // number to this host.
  url->_hub._testMode = true;
  url->_hub._test = h;
  return true;
}

std::string Url::_mvcUrl() { return Instance()->_mvc.Domain() + "/Android"; }

// add is joined on as given, without escaping.
std::string Url::Service(const char* service, const std::string& add) {
  return _mvcUrl() + "/" + service + "/" + add;
}

std::string Url::Ad(const std::string& add) { return Service("Ad", add); }
std::string Url::General(const std::string& add) { return Service("General", add); }
std::string Url::Incentive(const std::string& add) { return Service("Incentive", add); }
std::string Url::InstallReferrer(const std::string& add) { return Service("InstallReferrer", add); }
std::string Url::User(const std::string& add) { return Service("User", add); }
std::string Url::FeedBack(const std::string& add) { return Service("FeedBack", add); }
std::string Url::History(const std::string& add) { return Service("History", add); }
std::string Url::Online(const std::string& add) { return Service("Online", add); }
std::string Url::Collect() {
  auto url = Instance();
  return url->_collect.empty() ? url->_mvc.Domain() + "/collect" : url->_collect;
}

std::string Url::Hub(int32_t server) { return Instance()->_hub.Domain(server); }

}  // namespace Tarvo
