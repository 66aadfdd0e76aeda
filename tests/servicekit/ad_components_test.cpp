// The spinner and the ad test screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_build.h"
#include "servicekit/ad_loading_effect.h"
#include "servicekit/ad_main_sample.h"
#include "servicekit/ad_mediation_interstitial_view.h"
#include "tests/servicekit/ad_test_env.h"

namespace {

TEST(AdLoadingEffect, TurnsOnRealTimeWhileTheGameIsPaused) {
  test_support::Harness harness(0.05f);
  auto* image = engine::GameObject::Create("Spinner");
  auto* effect = engine::GameObject::Create("Effect")->AddComponent<Tarvo::Ad::AdLoadingEffect>();
  effect->loadingImage = image;
  // At scale 0 game time stands still, so the spinner can turn only if it follows real time.
  engine::Time::SetTimeScale(0);
  harness.Step(4);  // a step at the first frame, then one each 0.05 s of real time
  // The scale is global, so it is put back to keep later tests from running with frozen game time.
  engine::Time::SetTimeScale(1);
  float z = image->transform()->eulerAngles().z;
  // Adding 360 before the remainder turns a negative angle into a positive one: -270 becomes 90.
  // The tolerance accepts 59 to 121 degrees.
  EXPECT_NEAR(std::fmod(z + 360, 360), 90, 31);
  EXPECT_GT(std::fmod(z + 360, 360), 1);
}

TEST(AdMainSample, LogsEachEventWithItsViewAndStopsTheSpinnerOnLoad) {
  ad_test::AdScene scene;
  scene.ListLoaded({ad_test::Row(1, 0, 100)});
  auto* launcher = scene.Launcher(1, {Tarvo::Ad::AdMobMediationInterstitialView::Create({"i", ""})});
  auto* canvas = engine::ui::CreateCanvas("Canvas");
  auto* sample = scene.Listener<Tarvo::Ad::AdMainSample>("Sample");
  sample->_adLauncher = launcher;
  sample->_log = engine::ui::CreateText("Log", canvas->transform(), "");
  sample->_image = engine::ui::CreateImage("Spinner", canvas->transform(), {10, 10});
  sample->Load();
  // _update is the spinner's switch: Load turns it on, and the loaded event must turn it off
  // again.
  EXPECT_TRUE(sample->_update);
  scene.Settle(2);
  EXPECT_FALSE(sample->_update);
  // The newest entry stands on top: OnAdLoaded comes after LoadAd in time but before it in the
  // text.
  EXPECT_EQ(sample->_log->text(),
            "AdMobMediationInterstitialView : OnAdLoaded\nAdMobMediationInterstitialView : LoadAd\n\n");
}

}  // namespace
