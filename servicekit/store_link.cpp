/*
 * Turns a market link into one this platform can open and passes it to the engine. The web page
 * used off Android is one process-wide string, which SetWebPage replaces for later calls.
 */
#include "servicekit/store_link.h"

#include "platform/engine/application.h"

namespace Tarvo {

namespace {

std::string& WebPageSetting() {
  static std::string page = StoreLink::DefaultWebPage;
  return page;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

const std::string& StoreLink::WebPage() { return WebPageSetting(); }

bool StoreLink::SetWebPage(const std::string& address) {
  if (!StartsWith(address, "https://") && !StartsWith(address, "http://")) return false;
  WebPageSetting() = address;
  return true;
}

std::string StoreLink::ForPlatform(const std::string& link) {
  if (engine::Application::platform() == engine::RuntimePlatform::Android) return link;
  if (!StartsWith(link, MarketPrefix)) return link;
  return WebPage() + link.substr(std::string(MarketPrefix).size());
}

void StoreLink::Open(const std::string& link) { engine::Application::OpenURL(ForPlatform(link)); }

}  // namespace Tarvo
