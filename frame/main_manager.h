// The start-up manager of the scene "Main": it starts the ads SDK, registers or logs in the
// player, picks the text language, starts analytics and the remote configuration, loads and
// shows the app-open ad, fades the title logo in and out and then loads "Title". It lives for the
// whole run afterwards as the home of app-wide services: the main-thread action queue, the
// cross-thread log queue, the one User, the rewarded-video pre-loading and the app-open ad after
// a long pause.
//
// Every wait of the start-up on an SDK has a deadline (kStartUpWaitSeconds), so no answer that
// never comes leaves the logo up: the app-open chance then stays 0 and the start goes on.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/rx/subject.h"
#include "servicekit/ad_video.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace Tarvo {
class User;
struct UserJson;
}  // namespace Tarvo


class MainManager : public engine::Component {
 public:
  // Texts from any thread, written to the debug log once per frame in the order added.
  class LogQueue {
   public:
    void Enqueue(std::string text);
    std::vector<std::string> TakeAll();

   private:
    std::mutex mutex_;
    std::deque<std::string> texts_;
  };

  static constexpr const char* RemoteConfigAppOpenAdKey = "chess_show_app_open_ad";
  // How long the start-up waits for each SDK answer: the analytics dependency check, the remote
  // configuration fetch and the app-open ad load.
  static constexpr float kStartUpWaitSeconds = 5.0f;
  // A resume after more than this long since the pause may show the app-open ad.
  static constexpr double kResumeAdMinutes = 10.0;

  static inline engine::Ref<MainManager> Instance;
  static inline std::shared_ptr<Tarvo::User> User;
  static inline LogQueue Log;
  static bool AnalyticsInitialized() { return analyticsInitialized_; }
  static void SetAnalyticsInitialized(bool on) { analyticsInitialized_ = on; }
  // Rewarded videos are pre-loaded only while this is set (the knight's tour turns it on).
  static inline bool UseAdVideo = false;

  rx::Subject<std::function<void()>> mainThreadSubject;
  // The rewarded-video component, on this persistent object.
  engine::Ref<Tarvo::Ad::AdVideo> adVideo;
  std::string AppOpenAd_UNIT_ID_ANDROID = "house-app-open-android";
  engine::Ref<engine::Image> titleLogo;
  engine::Ref<engine::GameObject> titleBg;
  engine::Ref<engine::GameObject> loadingObject;
  bool isFadeIn = true;
  float fadeinOutTime = 0.5f;
  float alpha = 0;
  int appOpenAdPercent = 0;
  bool IsLoadAppOpenAd = false;
  bool finishFadeInOut = false;
  bool canStartSplash = false;
  bool IsFetched = false;
  bool isFirst = false;

  void SetUserData(const Tarvo::UserJson& json);
  engine::Routine InitializeAnalytics(std::string userId);
  engine::Routine FetchRemoteConfig();
  engine::Routine LoadAppOpenAd();
  void ShowAppOpenAd(std::function<void()> closeAction);
  void UpdateVideo();
  void ShowVideo(std::function<void()> adRewardAction);
  static bool VideoReadey();
  void SetLoadingObject(bool active);

  // The load hook that brings "Main" up first when the game was started from another scene.
  static void LoadHook();
  static void Register();
  // Back to a fresh process (tests).
  static void ResetState();

  // The remote configuration has answered or will not: the app-open chance is settled.
  bool remoteConfigSettled() const { return IsFetched || remoteConfigGaveUp_; }
  bool titleRequested() const { return titleRequested_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine StartUp();
  void StartAdsSdk();
  void SignIn();
  void UpdateLogoFade();
  // Loads "Title" the first time only, and only while "Main" is the scene shown: the start-up
  // has one way out of "Main", and none out of a scene that a start asked for.
  void LoadTitleOnce();
  void DrawCanShowAd();
  void OnResume();

  static inline bool analyticsInitialized_ = false;
  bool duplicate_ = false;
  bool remoteConfigGaveUp_ = false;
  bool titleRequested_ = false;
  // A reward granted while its video is still on the screen, run once the video has closed.
  std::function<void()> rewardAfterClose_;
};
