// A test screen of the ad kit: buttons load, show and toggle objects; every event it hears is
// written into its log widget (moved there in the per-frame update, since events may come while
// a widget is being drawn).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui_graphic.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/ad_launcher.h"

namespace Tarvo::Ad {

class AdMainSample : public AdEventBase {
 public:
  engine::Ref<AdLauncher> _adLauncher;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _log;
  std::function<void()> _update;
  std::string _temp;

  void Load();
  void Show();
  void SwitchActive(engine::GameObject* g);

  void OnAdLoaded(const AdArgs&) override;
  void OnAdFailedToLoad(const AdArgs&) override;
  void OnAdOpening(const AdArgs&) override { Note("OnAdOpening"); }
  void OnAdClosed(const AdArgs&) override { Note("OnAdClosed"); }
  void OnAdLeavingApplication(const AdArgs&) override { Note("OnAdLeavingApplication"); }
  void OnAdRewarded(const AdArgs&) override { Note("OnAdRewarded"); }

 protected:
  void Update() override;

 private:
  std::string ViewName() const;
  void Note(const std::string& event);
};

}  // namespace Tarvo::Ad
