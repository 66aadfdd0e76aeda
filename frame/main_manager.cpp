/*
 * Runs the game's start as a coroutine, then stays on as an object with per-frame duties. StartUp
 * begins the ads SDK and the sign-in and then waits on flags that other parts raise: LoadAppOpenAd
 * sets IsLoadAppOpenAd, which lets the logo fade out, and the end of that fade sets
 * finishFadeInOut, which lets "Title" load. Sign-in starts the analytics coroutine, which goes on
 * to the remote configuration, and that settles the chance LoadAppOpenAd draws with. The analytics
 * and configuration answers are posted to the main thread before they touch the state the
 * coroutines poll. Later, Update serves rewards, video loading and queued texts, and a resume may
 * draw for an ad again.
 */
#include "frame/main_manager.h"

#include <algorithm>
#include <random>
#include <utility>

#include "frame/debug.h"
#include "frame/local_date_time.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui_graphic.h"
#include "platform/rx/observable.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_services.h"
#include "servicekit/app_open_ad_manager.h"
#include "servicekit/install_referrer.h"
#include "servicekit/retention_event.h"
#include "servicekit/user.h"

namespace {

constexpr const char* kMainScene = "Main";
constexpr const char* kAttScene = "ATT";
constexpr const char* kTitleScene = "Title";

// The mediation adapters the ads SDK starts with: the house ads of our own back-end.
std::vector<sdk::AdapterConfig> Adapters() { return {{"HouseAds", true, "house ads of chess-backend"}}; }

// Both ends are included, so the draw has 100 equally likely results, 0 to 99.
int RandomPercentDraw() {
  std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99)(generator);
}

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

// A stored pause time whose fields cannot be a moment (a damaged store) counts as none.
bool IsMoment(const LocalDateTime& t) {
  // Second 60 passes, as a leap second can carry it.
  return t.year >= 1970 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

void MainManager::LogQueue::Enqueue(std::string text) {
  std::lock_guard lock(mutex_);
  texts_.push_back(std::move(text));
}

// The texts are moved out under the lock and returned, so the caller writes them without holding
// it; a text added meanwhile waits for the next call.
std::vector<std::string> MainManager::LogQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out(std::make_move_iterator(texts_.begin()), std::make_move_iterator(texts_.end()));
  texts_.clear();
  return out;
}

void MainManager::Awake() {
  // "Main" loaded again (a second start from another scene): the first manager stays in charge.
  if (Instance && Instance.get() != this) {
    // Start, Update and OnApplicationPause test this flag, so the extra manager does no work if
    // they still run on it before its destruction takes effect.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  // Survive at once: when the load hook brings "Main" up only to replace it by the scene that was
  // asked for, this object must outlast that load.
  engine::DontDestroyOnLoad(gameObject());
  Instance = this;
  // Looks the manager up at each call instead of capturing this, so the ad manager gets an empty
  // id, not a dangling pointer, once the manager is gone.
  AppOpenAdManager::adUnitIdSource = [] { return Instance ? Instance->AppOpenAd_UNIT_ID_ANDROID : std::string(); };
}

void MainManager::Start() {
  if (duplicate_) return;
  StartCoroutine(StartUp());
}

void MainManager::OnDestroy() {
  // A duplicate is destroyed while Instance refers to the first manager, so only the manager in
  // charge may clear it.
  if (Instance.get() == this) Instance = nullptr;
}

engine::Routine MainManager::StartUp() {
  engine::Ref<MainManager> self(this);
  // Must be subscribed before SignIn: the analytics start sends an action through this subject,
  // and a plain subject does not replay to late subscribers.
  mainThreadSubject.ObserveOnMainThread()
      .Subscribe([](const std::function<void()>& action) {
        if (action) action();
      })
      .AddTo(this);
  StartAdsSdk();
  if (titleBg) titleBg->SetActive(true);
  canStartSplash = true;
  engine::Input::SetMultiTouchEnabled(false);
  // Must come before the test of isFirst below, which it sets when no id is stored.
  SignIn();
  SaveData::SetLanguage();

  if (!isFirst && Reachable()) {
    co_await LoadAppOpenAd();
    co_await engine::WaitUntil([this] { return IsLoadAppOpenAd && finishFadeInOut; });
    SetLoadingObject(false);
    // On this path "Title" loads from the callback, so the scene change waits for the ad manager
    // to call back; self is tested then because the manager may be gone.
    AppOpenAdManager::Instance().ShowAdIfAvailable([self] {
      if (self) self->LoadTitleOnce();
    });
  } else {
    // No ad is loaded on a first run or offline, but the logo holds at full alpha until this flag
    // is set, so it is raised by hand.
    IsLoadAppOpenAd = true;
    co_await engine::WaitUntil([this] { return finishFadeInOut; });
    SetLoadingObject(false);
    LoadTitleOnce();
  }
}

void MainManager::StartAdsSdk() {
  std::shared_ptr<sdk::AdsSdk> ads = sdk::SdkServices::Installed().ads;
  if (!ads) {
    engine::Log::Warning("MainManager: no ads SDK is installed; ads stay off");
    return;
  }
  ads->Initialize(Adapters(), [](const sdk::InitializationStatus& status) {
    std::vector<std::string> lines;
    for (const auto& [name, adapter] : status.adapters) {
      const bool ready = adapter.state == sdk::AdapterStatus::State::Ready;
      lines.push_back("Adapter: " + name + (ready ? " is initialized." : " not ready."));
    }
    engine::MainThread::Post([lines] {
      for (const std::string& line : lines) engine::Log::Info(line);
    });
  });
}

// An empty stored id means a new player: analytics can start only once the registration reply
// brings an id. A known player's analytics start at once with the stored id, without waiting for
// the login reply.
void MainManager::SignIn() {
  engine::Ref<MainManager> self(this);
  User = std::make_shared<Tarvo::User>();
  const std::string stored = Tarvo::User::GenerateId();
  if (stored.empty()) {
    isFirst = true;
    User->Register(
        [self](const Tarvo::UserJson& reply) {
          if (!self) return;
          if (reply.user) Tarvo::InstallReferrer::Initialize(reply.user->generateId);
          self->SetUserData(reply);
          if (reply.user && reply.user->generateId) self->StartCoroutine(self->InitializeAnalytics(*reply.user->generateId));
        },
        nullptr);
  } else {
    User->Login(
        [self](const Tarvo::UserJson& reply) {
          if (self) self->SetUserData(reply);
        },
        nullptr);
    StartCoroutine(InitializeAnalytics(stored));
  }
}

void MainManager::SetUserData(const Tarvo::UserJson& json) {
  if (json.user && json.user->publicId) SaveData::SetPublicId(*json.user->publicId);
  // The bonus sets the count and does not add to it: a stored 2 becomes 5, not 7.
  if (json.loginBonus == 1) SaveData::SetVideoNum(SaveData::DefaultVideoNum);
}

// Each early exit sets remoteConfigGaveUp_, because LoadAppOpenAd waits for remoteConfigSettled
// and would otherwise sit out its full deadline. The id is taken by value since the coroutine
// outlives the caller's string.
engine::Routine MainManager::InitializeAnalytics(std::string userId) {
  std::shared_ptr<sdk::Analytics> analytics = sdk::SdkServices::Installed().analytics;
  if (!analytics) {
    engine::Log::Error("MainManager: no analytics SDK is installed");
    remoteConfigGaveUp_ = true;
    co_return;
  }
  struct Answer {
    bool done = false;
    sdk::DependencyStatus status = sdk::DependencyStatus::UnavailableOther;
  };
  // Shared with the callback, so an answer that comes after the deadline still has somewhere to
  // write when this coroutine has ended.
  auto answer = std::make_shared<Answer>();
  analytics->CheckAndFixDependencies([answer](sdk::DependencyStatus status) {
    engine::MainThread::Post([answer, status] {
      answer->done = true;
      answer->status = status;
    });
  });
  const float deadline = Now() + kStartUpWaitSeconds;
  Answer* seen = answer.get();
  co_await engine::WaitUntil([seen, deadline] { return seen->done || Now() >= deadline; });
  // Tests the answer, not the clock, so one that arrives just at the deadline still counts.
  if (!seen->done) {
    engine::Log::Error("MainManager: the analytics dependency check did not answer in time; no analytics this run");
    remoteConfigGaveUp_ = true;
    co_return;
  }
  if (seen->status != sdk::DependencyStatus::Available) {
    engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") + sdk::DependencyStatusName(seen->status));
    remoteConfigGaveUp_ = true;
    co_return;
  }
  analytics->SetAnalyticsCollectionEnabled(true);
  analytics->SetUserProperty(sdk::kUserPropertySignUpMethod, "Google");
  analytics->SetUserId(userId);
  analytics->LogEvent(sdk::kEventLogin);
  SetAnalyticsInitialized(true);
  mainThreadSubject.OnNext([] {
    MeasureLoginRetention();
    Debug::Log("ContinuousMeasurement: Login_8_24");
  });
  co_await FetchRemoteConfig();
}

engine::Routine MainManager::FetchRemoteConfig() {
  std::shared_ptr<sdk::RemoteConfig> remote = sdk::SdkServices::Installed().remoteConfig;
  if (!remote) {
    engine::Log::Error("MainManager: no remote configuration SDK is installed");
    remoteConfigGaveUp_ = true;
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  // The success flag is ignored: any answer ends the wait, and the value is read either way.
  remote->FetchAndActivate([answered](bool) { engine::MainThread::Post([answered] { *answered = true; }); });
  const float deadline = Now() + kStartUpWaitSeconds;
  bool* seen = answered.get();
  co_await engine::WaitUntil([seen, deadline] { return *seen || Now() >= deadline; });
  if (!*seen) {
    engine::Log::Error("MainManager: the remote configuration did not answer in time; no app-open ad this run");
    remoteConfigGaveUp_ = true;
    co_return;
  }
  // A failed fetch leaves the defaults active, so the chance reads 0.
  const std::int64_t value = remote->GetLong(RemoteConfigAppOpenAdKey);
  // Clamped while still 64 bits wide, so a huge value cannot wrap in the cast: 250 becomes 100 and
  // -3 becomes 0.
  appOpenAdPercent = static_cast<int>(std::clamp<std::int64_t>(value, 0, 100));
  Debug::Log("<color=yellow>RemoteConfig Fetched Succsses!</color>\n Value = " + std::to_string(value));
  // Set last: it releases LoadAppOpenAd, which draws with appOpenAdPercent.
  IsFetched = true;
}

// With 5 seconds per answer the deadlines add up to about 15 seconds at most: 10 for the
// configuration to settle and 5 for the ad to load.
engine::Routine MainManager::LoadAppOpenAd() {
  Debug::Log("起動時広告読み込み開始");
  // The analytics check and the fetch each have their own deadline; this one only guards against
  // an analytics start that never began.
  const float settleDeadline = Now() + 2 * kStartUpWaitSeconds;
  co_await engine::WaitUntil([this, settleDeadline] { return remoteConfigSettled() || Now() >= settleDeadline; });

  engine::Ref<MainManager> self(this);
  // Handed to the ad manager and also called at the end of this coroutine; the flag test makes
  // every call after the first do nothing.
  auto closeAction = [self] {
    if (!self || self->IsLoadAppOpenAd) return;
    Debug::Log("起動時広告読み込み終了");
    self->IsLoadAppOpenAd = true;
  };
  AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
  appOpen.Initialize(closeAction);
  // Drawn only after the wait above, since the percentage stays 0 until the fetch has stored it.
  DrawCanShowAd();
  const float loadDeadline = Now() + kStartUpWaitSeconds;
  co_await engine::WaitUntil([this, &appOpen, loadDeadline] {
    return appOpen.isAdLoaded() || IsLoadAppOpenAd || Now() >= loadDeadline;
  });
  if (!IsLoadAppOpenAd && !appOpen.isAdLoaded()) engine::Log::Warning("MainManager: the app-open ad did not load in time; none at start");
  closeAction();
}

// The draw is 0 to 99, so 0 percent never wins, 30 wins on 0 to 29, and 100 always wins.
void MainManager::DrawCanShowAd() { AppOpenAdManager::Instance().CanShowAd = RandomPercentDraw() < appOpenAdPercent; }

// When start-up loading is not over or the draw was lost, closeAction is dropped without being
// called, so a caller must not hang needed work on it.
void MainManager::ShowAppOpenAd(std::function<void()> closeAction) {
  AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
  if (IsLoadAppOpenAd && appOpen.CanShowAd) appOpen.ShowAdIfAvailable(std::move(closeAction));
}

void MainManager::LoadTitleOnce() {
  if (titleRequested_) return;
  // Set before the scene test, so titleRequested() says the start-up reached its end, not that
  // "Title" was loaded.
  titleRequested_ = true;
  // A start in another scene had the load hook put that scene in "Main"'s place: it stays.
  if (engine::SceneManager::GetActiveScene().name() != kMainScene) return;
  engine::SceneManager::LoadScene(kTitleScene);
}

void MainManager::Update() {
  if (duplicate_) return;
  UpdateVideo();
  for (const std::string& text : Log.TakeAll()) Debug::Log(text);
  UpdateLogoFade();
}

void MainManager::UpdateLogoFade() {
  if (!canStartSplash) return;
  // The alpha change for this frame: with 0.5 seconds and a frame of 0.02 seconds it is 0.04, so a
  // fade takes 25 frames. A time of zero or less is replaced by a tiny one, which avoids dividing
  // by zero and ends the fade in about one frame.
  const float step = engine::Time::deltaTime() / (fadeinOutTime > 0 ? fadeinOutTime : 1e-6f);
  auto apply = [this] {
    if (engine::Image* logo = titleLogo.get()) {
      engine::Color c = logo->color();
      c.a = alpha;
      logo->SetColor(c);
    }
  };
  if (isFadeIn) {
    alpha += step;
    if (alpha >= 1) {
      alpha = 1;
      isFadeIn = false;
    }
    apply();
    return;
  }
  // The logo stays fully shown here until the ad loading has ended or was skipped.
  if (!IsLoadAppOpenAd) return;
  alpha -= step;
  if (alpha <= 0) alpha = 0;
  apply();
  if (alpha > 0) return;
  if (engine::Image* logo = titleLogo.get()) logo->gameObject()->SetActive(false);
  finishFadeInOut = true;
  // Ends the fade for good; otherwise the next frame would run the fade-out branch again.
  canStartSplash = false;
}

void MainManager::UpdateVideo() {
  Tarvo::Ad::AdVideo* video = adVideo.get();
  // The member is emptied before the reward runs, so a reward that stores a new one does not lose
  // it. A missing video counts as closed.
  if (rewardAfterClose_ && !(video && video->showing)) std::exchange(rewardAfterClose_, nullptr)();
  if (video && !video->load && UseAdVideo && SaveData::VideoNum() > 0) video->LoadAd();
}

// Without a video component nothing is shown and the action is never called.
void MainManager::ShowVideo(std::function<void()> adRewardAction) {
  Tarvo::Ad::AdVideo* video = adVideo.get();
  if (!video) return;
  // The reward runs the first time it is granted, then is forgotten. The video may still be up
  // when it is granted: what the reward shows (the knight's-tour answer) waits until it closes,
  // or it would play unseen behind it.
  auto pending = std::make_shared<std::function<void()>>(std::move(adRewardAction));
  engine::Ref<MainManager> self(this);
  video->ShowAd([self, pending] {
    // The function is shared by all copies of this callback and taken out before use, so a second
    // grant finds it empty and returns.
    auto action = std::exchange(*pending, nullptr);
    if (!action) return;
    if (MainManager* m = self.get())
      m->rewardAfterClose_ = std::move(action);
    else
      action();
  });
}

bool MainManager::VideoReadey() { return Instance && Instance->adVideo && Instance->adVideo->adReady; }

void MainManager::SetLoadingObject(bool active) {
  if (engine::GameObject* o = loadingObject.get()) o->SetActive(active);
}

void MainManager::OnApplicationPause(bool paused) {
  if (duplicate_) return;
  if (paused) {
    SaveData::SaveAdShowTime(LocalDateTime::Now());
    return;
  }
  OnResume();
}

void MainManager::OnResume() {
  std::optional<LocalDateTime> pausedAt = SaveData::LoadAdShowTime();
  if (!pausedAt) return;
  if (!IsMoment(*pausedAt)) {
    engine::Log::Warning("MainManager: the stored pause time is damaged; counted as none");
    return;
  }
  // The pause time is kept to the second; now is read to the sub-second, so the minutes count
  // from the start of the second in which the app was paused.
  const double seconds = LocalDateTime::NowEpochSeconds() - static_cast<double>(pausedAt->ToEpochSeconds());
  // Exactly 10 minutes is not enough. A pause at 12:00:00.8 is stored as 12:00:00, so a resume at
  // 12:10:00.3 counts 600.3 seconds and passes. A clock set back gives a negative span and returns
  // here.
  if (seconds / 60.0 <= kResumeAdMinutes) return;
  DrawCanShowAd();
  ShowAppOpenAd(nullptr);
}

void MainManager::LoadHook() {
  engine::Scene active = engine::SceneManager::GetActiveScene();
  const std::string name = active.name();
  if (name == kMainScene || name == kAttScene) return;
  // Read before the loads, because loading "Main" changes the active scene. "Main" goes first so
  // that its manager can make itself persistent, then the scene that was asked for replaces it.
  const int index = active.buildIndex();
  engine::SceneManager::LoadScene(kMainScene);
  engine::SceneManager::LoadScene(index);
}

void MainManager::Register() { engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene, &MainManager::LoadHook); }

// Clears static state only; flags such as titleRequested_ belong to the manager object.
void MainManager::ResetState() {
  Instance = nullptr;
  User.reset();
  // The returned texts are discarded; the call is made to empty the queue.
  Log.TakeAll();
  analyticsInitialized_ = false;
  UseAdVideo = false;
  AppOpenAdManager::ResetInstance();
  AppOpenAdManager::adUnitIdSource = nullptr;
}
