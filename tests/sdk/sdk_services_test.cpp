/*
 * Installs the desktop set of SDKs over a scratch folder, fetches a remote value through it and
 * then shuts the whole set down. The copy of the set taken before the shutdown is what lets the
 * services be checked afterwards, since Installed() is empty by then.
 */
#include "platform/sdk/sdk_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <fstream>

#include "platform/sdk/scripted_ad_network.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SdkServices, TheDesktopSetReadsItsFilesAndShutsDownCleanly) {
  test_support::TempDir scratch("sdk-services");
  const fs::path& dir = scratch.path();
  {
    // The inner block closes the stream, so the line is on disk before anything reads it.
    std::ofstream out(dir / "remote_config.txt");
    out << "chess_show_app_open_ad = 25\n";
  }
  sdk::SdkServices::Install(sdk::MakeDesktopSdks(std::make_shared<sdk::ScriptedAdNetwork>(), dir));
  sdk::Sdks s = sdk::SdkServices::Installed();
  ASSERT_TRUE(s.ads && s.analytics && s.remoteConfig && s.attribution);
  EXPECT_EQ(s.remoteConfig->GetLong(sdk::kShowAppOpenAdKey), 0);  // until fetched
  std::atomic<bool> fetched{false};
  s.remoteConfig->FetchAndActivate([&](bool ok) { fetched = ok; });
  ASSERT_TRUE(s.remoteConfig->callbacks().WaitIdle());
  EXPECT_TRUE(fetched);
  EXPECT_EQ(s.remoteConfig->GetLong(sdk::kShowAppOpenAdKey), 25);
  s.analytics->SetUserId("someone-1234");
  EXPECT_TRUE(fs::exists(dir / "analytics.jsonl"));

  // A load left hanging at quit: shutdown joins and nothing is reported afterwards.
  std::atomic<int> answers{0};
  s.ads->LoadInterstitial("unit", {}, [&](auto, auto) { ++answers; });
  sdk::SdkServices::ShutdownAll();
  EXPECT_TRUE(s.ads->shutDown());
  EXPECT_TRUE(s.analytics->callbacks().IsShutDown());
  EXPECT_FALSE(sdk::SdkServices::Installed().ads);
  // Whatever count the shutdown left is the baseline; a load made after it must not raise it.
  int seen = answers;
  s.ads->LoadInterstitial("unit", {}, [&](auto, auto) { ++answers; });
  EXPECT_EQ(answers, seen);
}

}  // namespace
