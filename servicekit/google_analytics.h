// Screen views and button events as analytics hits (Measurement Protocol version 1): one GET of
// the collection address per hit, its fields in the query; the reply is not read. The sender
// is a component placed in a scene; the small components below send a screen view when enabled
// or an event when clicked.
//
//   Tarvo::GoogleAnalytics::LogScreen("Game");
//   Tarvo::GoogleAnalytics::LogEvent("Click", "Share");
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Tarvo {

class GoogleAnalytics : public engine::Cloneable<GoogleAnalytics> {
 public:
  // The fixed "a" field of every hit.
  static constexpr const char* kHitNumber = "482913657";

  std::string _trackingIdAndroid = "UA-48291365-7";
  std::string _trackingIdIOS;

  // The sender in use: the last one made, or the first one found in the loaded scenes once it
  // has gone with its scene. Null when there is none.
  static GoogleAnalytics* Instance();
  const std::string& TrackingId() const { return _trackingIdAndroid; }

  static void LogScreen(const std::string& title);
  static void LogEvent(const std::string& eventName, const std::string& description);

  // The hit addresses as they are sent (the cached parts joined with the escaped fields).
  static std::string ScreenUrl(const std::string& title);
  static std::string EventUrl(const std::string& eventName, const std::string& description);
  // The cached parts are built once per run; tests start a new "run".
  static void ResetCache();
  // The address for the log: the device id masked.
  static std::string ForLog(const std::string& url);

 protected:
  void Awake() override;

 private:
  engine::Routine Send(std::string url, std::function<void(const std::string& error)> result);

  static engine::Ref<GoogleAnalytics> _instance;
  static std::array<std::string, 2> _screenUrl;
  static std::array<std::string, 3> _eventUrl;
};

class GoogleAnalyticsScreen : public engine::Cloneable<GoogleAnalyticsScreen> {
 public:
  std::string title = "Title";
  bool onEnable = true;

 protected:
  void OnEnable() override;
};

class GoogleAnalyticsEvent : public engine::Cloneable<GoogleAnalyticsEvent> {
 public:
  std::string _eventName = "Click";
  std::string _description;
  bool _onEnable = false;

  void OnClick();

 protected:
  void OnEnable() override;
};

}  // namespace Tarvo
