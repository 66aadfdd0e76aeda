#include "scenes/analytics_hooks.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "play/play_hooks.h"
#include "servicekit/google_analytics.h"

namespace scenes {

namespace {

class GoogleAnalyticsPlay : public PlayAnalytics {
 public:
  void LogScreen(const std::string& name) override { Tarvo::GoogleAnalytics::LogScreen(name); }
};

}  // namespace

void AddAnalyticsSender() { engine::GameObject::Create("GoogleAnalytics")->AddComponent<Tarvo::GoogleAnalytics>(); }

// Only over the do-nothing stand-in: a recorder put in by a test stays.
void InstallPlayAnalytics() {
  auto& analytics = PlayHooks::Current().analytics;
  if (!analytics || typeid(*analytics) == typeid(PlayAnalytics)) analytics = std::make_shared<GoogleAnalyticsPlay>();
}

}  // namespace scenes
