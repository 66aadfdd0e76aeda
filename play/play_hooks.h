#pragma once

// What the match controller calls in parts of the game that are built elsewhere: the result
// interstitial, analytics and the online exchange start as stand-ins that do nothing until their
// own work puts the real one in. The record upload goes through the REST client and the texts
// through the text table; tests put recorders in their place.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/piece_kinds.h"
#include "platform/engine/object.h"
#include "servicekit/ad_launcher.h"

// An ad placement of the result interstitial.
class ResultAdPlacement {
 public:
  virtual ~ResultAdPlacement() = default;
  virtual void LoadAd() {}
  virtual void ShowAd() {}
};

// The real placement: a scene's AdLauncher, which may be gone while the scene unloads.
class LauncherAdPlacement : public ResultAdPlacement {
 public:
  explicit LauncherAdPlacement(engine::Ref<Tarvo::Ad::AdLauncher> launcher) : launcher_(launcher) {}
  void LoadAd() override {
    if (launcher_) launcher_->LoadAd({});
  }
  void ShowAd() override {
    if (launcher_) launcher_->ShowAd({});
  }

 private:
  engine::Ref<Tarvo::Ad::AdLauncher> launcher_;
};

// Posts a finished game's form to the back-end; the reply is not read.
class RecordUploader {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;
  virtual ~RecordUploader() = default;
  virtual void Post(const std::string& /*action*/, const Form& /*form*/) {}
  // The server-assigned user id sent with every upload.
  virtual std::string GenerateId() const { return ""; }
};

// The screen reports of analytics.
class PlayAnalytics {
 public:
  virtual ~PlayAnalytics() = default;
  virtual void LogScreen(const std::string& /*name*/) {}
};

// The online match as the controller sees it.
class OnlinePlayLink {
 public:
  virtual ~OnlinePlayLink() = default;
  // The matchmaking state: 0 none, 1 waiting for an opponent, 2 matched.
  virtual int ConnectType() const { return 0; }
  virtual bool isWhite() const { return true; }
  virtual bool isReady() const { return false; }
  virtual bool isFriendMatch() const { return false; }
  virtual void SetMove(int /*fromX*/, int /*fromY*/, int /*toX*/, int /*toY*/, bool /*enpassant*/,
                       bool /*castling*/, float /*restTime*/, bool /*myMove*/) {}
  virtual void PromotionSuccess(ChessPieceType /*type*/, float /*restTime*/, bool /*myMove*/) {}
  virtual void Resign() {}
};

// The rewarded video of the start-up manager: whether one is ready, and showing it with the
// action run once its reward is granted. The action touches the scene, so it must be run on the
// main loop (the ads side posts its callbacks there).
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual bool VideoReadey() const { return false; }
  virtual void ShowVideo(std::function<void()> /*rewardAction*/) {}
};

// Text lookup for the reason texts: the text table in the current language.
class PlayTexts {
 public:
  virtual ~PlayTexts() = default;
  virtual std::string GetText(const std::string& key) const;
};

struct PlayHooks {
  PlayHooks();

  std::shared_ptr<ResultAdPlacement> resultAd;
  std::shared_ptr<ResultAdPlacement> resultAdKnightTour;
  std::shared_ptr<RecordUploader> uploader;
  std::shared_ptr<PlayAnalytics> analytics;
  std::shared_ptr<OnlinePlayLink> online;
  std::shared_ptr<PlayTexts> texts;
  std::shared_ptr<RewardedVideo> video;

  // Process-wide set, read by every controller when it starts.
  static PlayHooks& Current();
};
