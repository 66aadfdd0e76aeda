#include "servicekit/google_analytics.h"

#include <memory>

#include "frame/debug.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/net/web_request.h"
#include "servicekit/device_identifier_custom.h"
#include "servicekit/secret_mask.h"
#include "servicekit/uri_escape.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

namespace Tarvo {

namespace {

// The analytics client id: the install's stored identifier, the one attribution is given too, so
// both keep naming the device alike when the platform's identifier changes.
std::string DeviceIdentifier() { return DeviceIdentifierCustom::DeviceIdentifier(); }

// Everything of a hit up to its kind ("&t=").
std::string Head() { return Url::Collect() + "?v=1&ul=" + EscapeDataString(SystemLanguageName()); }

// Everything from the screen size to the hit's own fields.
std::string Facts(const std::string& trackingId) {
  // Starts with the bare screen size, such as 1080x1920, so the text before it has to end in
  // "&sr=". These values are frozen into the cached parts, so a later change of screen size does
  // not reach the hits.
  return std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()) +
         "&an=" + EscapeDataString(engine::Application::productName()) + "&a=" + GoogleAnalytics::kHitNumber +
         "&tid=" + trackingId + "&aid=" + engine::Application::identifier() +
         "&cid=" + EscapeDataString(DeviceIdentifier()) + "&_u=.sB&av=" + engine::Application::version();
}

constexpr const char* kEnd = "&qt=2500&z=185";

}  // namespace

// Empty strings mean "not built yet"; the first part holds literal text once built, so testing
// that one is enough.
engine::Ref<GoogleAnalytics> GoogleAnalytics::_instance;
std::array<std::string, 2> GoogleAnalytics::_screenUrl;
std::array<std::string, 3> GoogleAnalytics::_eventUrl;

void GoogleAnalytics::Awake() { _instance = this; }

GoogleAnalytics* GoogleAnalytics::Instance() {
  // A handle, not a pointer: the sender goes with its scene, and the next one is looked up.
  if (!_instance) _instance = engine::FindObjectOfType<GoogleAnalytics>();
  return _instance.get();
}

void GoogleAnalytics::ResetCache() {
  _screenUrl = {};
  _eventUrl = {};
}

std::string GoogleAnalytics::ScreenUrl(const std::string& title) {
  GoogleAnalytics* sender = Instance();
  if (_screenUrl[0].empty()) {
    _screenUrl[0] = Head() + "&t=appview&sr=" + Facts(sender ? sender->TrackingId() : "") + "&_v=ma1b3&cd=";
    _screenUrl[1] = kEnd;
  }
  return _screenUrl[0] + EscapeDataString(title) + _screenUrl[1];
}

std::string GoogleAnalytics::EventUrl(const std::string& eventName, const std::string& description) {
  GoogleAnalytics* sender = Instance();
  if (_eventUrl[0].empty()) {
    _eventUrl[0] = Head() + "&t=event&sr=" + Facts(sender ? sender->TrackingId() : "") + "&_v=ma1b3&ec=";
    _eventUrl[1] = "&ea=";
    _eventUrl[2] = kEnd;
  }
  // The event name goes out as the category and the description as the action: "Click" and "Share"
  // give "&ec=Click&ea=Share" before the tail. Both are escaped, so an "&" in them cannot start a
  // new field.
  return _eventUrl[0] + EscapeDataString(eventName) + _eventUrl[1] + EscapeDataString(description) + _eventUrl[2];
}

std::string GoogleAnalytics::ForLog(const std::string& url) {
  // The id is escaped just as in Facts, otherwise the search would miss an id with reserved
  // characters.
  const std::string id = EscapeDataString(DeviceIdentifier());
  const std::string field = "&cid=" + id;
  size_t at = url.find(field);
  // With an empty id the search would match a bare "&cid=", so there is nothing to mask and the
  // address is returned unchanged.
  if (id.empty() || at == std::string::npos) return url;
  return url.substr(0, at) + "&cid=" + MaskSecret(id) + url.substr(at + field.size());
}

void GoogleAnalytics::LogScreen(const std::string& title) {
  GoogleAnalytics* sender = Instance();
  if (!sender) return;
  sender->StartCoroutine(sender->Send(ScreenUrl(title), [title](const std::string& error) {
    if (error.empty()) Debug::Log("LogEvent : title=" + title);
    else Debug::LogError("LogEvent : title=" + title + "\nerror : " + error);
  }));
}

void GoogleAnalytics::LogEvent(const std::string& eventName, const std::string& description) {
  GoogleAnalytics* sender = Instance();
  if (!sender) return;
  sender->StartCoroutine(sender->Send(EventUrl(eventName, description), [eventName, description](const std::string& error) {
    const std::string what = "LogEvent : eventName=" + eventName + ", description=" + description;
    if (error.empty()) Debug::Log(what);
    else Debug::LogError(what + "\nerror : " + error);
  }));
}

// The address is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle across the wait. The callback gets the request's error text, which the
// callers read as success when empty.
engine::Routine GoogleAnalytics::Send(std::string url, std::function<void(const std::string& error)> result) {
  Debug::Log(ForLog(url));
  std::shared_ptr<net::WebRequest> request = net::WebRequest::Get(url);
  request->Send();
  co_await request;
  if (result) result(request->error());
}

void GoogleAnalyticsScreen::OnEnable() {
  if (onEnable) GoogleAnalytics::LogScreen(title);
}

void GoogleAnalyticsEvent::OnEnable() {
  if (_onEnable) GoogleAnalytics::LogEvent(_eventName, _description);
}

// A click is logged whatever _onEnable says; that flag governs enabling alone.
void GoogleAnalyticsEvent::OnClick() { GoogleAnalytics::LogEvent(_eventName, _description); }

}  // namespace Tarvo
