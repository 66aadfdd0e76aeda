// Frames and real time from booting "ATT" to the first frame of a usable "Title", headless, on
// a fake clock at 60 frames a second, with the SDK stand-ins answering inline and no app-open ad
// shown: a first run (register, no ad load) and a returning player whose remote chance is 0 (the
// ad is loaded but not shown). The logo's two half-second fades set the floor of 60 frames;
// real_ms is what the scenes, SDK calls and sign-in cost on top of stepping them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "frame/localization.h"
#include "frame/main_manager.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/scripted_ad_network.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

namespace {

// Inline answers: on the SDKs' own threads the fake clock would run ahead of their replies, and
// the count would measure thread wake-ups, not the start-up.
sdk::Sdks MakeSdks(const engine::Clock* clock) {
  sdk::Sdks s;
  sdk::AdsSdk::Options ads;
  ads.clock = clock;
  ads.delivery = sdk::Delivery::Inline;
  s.ads = sdk::AdsSdk::Create(std::make_shared<sdk::ScriptedAdNetwork>(), ads);
  s.analytics = std::make_shared<sdk::Analytics>(sdk::Analytics::Options{clock, sdk::Delivery::Inline, {}, sdk::MaskId});
  s.remoteConfig = std::make_shared<sdk::RemoteConfig>(sdk::RemoteConfig::Options{clock, sdk::Delivery::Inline});
  s.remoteConfig->SetDefaults({{sdk::kShowAppOpenAdKey, 0}});
  s.attribution = std::make_shared<sdk::Attribution>();
  return s;
}

void BootToTitle(benchmark::State& state, bool returning) {
  store::Prefs::Open(std::filesystem::temp_directory_path() / "chess_start_up_bench.store");
  // Nothing listens here, so a sign-in fails at once instead of waiting on a network.
  Tarvo::Url::UseBackend("http://127.0.0.1:9");
  long frames = 0;
  for (auto _ : state) {
    store::Prefs::DeleteAll();
    MainManager::ResetState();
    Localization::ResetInstance();
    if (returning) Tarvo::User::SetGenerateId(std::string("0123456789abcdef0123456789abcdef"));
    auto clock = std::make_shared<engine::FakeClock>();
    const auto start = std::chrono::steady_clock::now();
    {
      engine::Engine eng(clock);
      engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
      sdk::SdkServices::Install(MakeSdks(clock.get()));
      SaveData::SetLanguage();
      scenes::RegisterScenes();
      eng.Boot(scenes::kAtt);
      frames = 0;
      // One frame of "Title" has run: its Start and first layout are done.
      bool titleStepped = false;
      while (!titleStepped && frames < 60 * 30) {
        const bool onTitle = engine::SceneManager::GetActiveScene().name() == scenes::kTitle;
        clock->Advance(1 / 60.0);
        eng.Step(1 / 60.0f);
        ++frames;
        titleStepped = onTitle;
      }
      sdk::SdkServices::ShutdownAll();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["real_ms"] = ms;
  }
  MainManager::ResetState();
  store::Prefs::DeleteAll();
}

void BM_StartUpFirstRun(benchmark::State& state) { BootToTitle(state, false); }
void BM_StartUpReturningPercentZero(benchmark::State& state) { BootToTitle(state, true); }

BENCHMARK(BM_StartUpFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpReturningPercentZero)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
