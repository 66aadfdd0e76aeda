// The title's campaign dialog against the seeded back-end.
#include <gtest/gtest.h>

#include "frame/widgets/dialog_display.h"
#include "servicekit/incentive.h"
#include "tests/play/services_fixture.h"

namespace {

class CampaignTest : public ServicesTest {
 protected:
  // One title occasion: the list is fetched again and judged; whether the dialog opened.
  bool Occasion(bool fetched = true) {
    auto before = Tarvo::Incentive::DefaultIncentive();
    if (!harness) {
      Boot();
    } else {
      EXPECT_TRUE(harness->LoadScene(scenes::kTitle));
    }
    // The title's own fetch has started and, when the back-end answers, its rows are in.
    EXPECT_TRUE(StepUntil([&] {
      auto now = Tarvo::Incentive::DefaultIncentive();
      return now && now != before && (!fetched || now->IncentiveDtoList()) &&
             net::HttpClient::Instance().inFlight() == 0;
    }));
    harness->Step(40);
    return dialog_display::IsOpen(harness->Find("IncentiveDialog"));
  }
};

TEST_F(CampaignTest, TheSeededCampaignShowsOnItsOccasionsUntilThePlayerSaysYes) {
  std::string shows;
  for (int i = 0; i < 10; ++i) {
    bool shown = Occasion();
    shows += shown ? 'x' : '.';
    if (shown && i < 8) {
      // The English row of the seed, with its texts on the dialog.
      EXPECT_EQ(harness->TextOf("IncentiveTitle"), "Try the knight's tour");
      EXPECT_EQ(harness->TextOf("IncentiveYes"), "Learn more");
      EXPECT_EQ(harness->TextOf("IncentiveNo"), "Close");
      ASSERT_TRUE(Click("IncentiveNo"));
      harness->Step(40);
      EXPECT_FALSE(dialog_display::IsOpen(harness->Find("IncentiveDialog")));
    }
  }
  EXPECT_EQ(shows, "..x.....x.");

  // Said yes to, the campaign opens its link and never shows again.
  for (int i = 0; i < 5 && !dialog_display::IsOpen(harness->Find("IncentiveDialog")); ++i) Occasion();
  ASSERT_TRUE(dialog_display::IsOpen(harness->Find("IncentiveDialog")));
  ASSERT_TRUE(Click("IncentiveYes"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/chess/knight-tour");
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(Occasion()) << "occasion " << i;
}

// The seed holds one row per language; a Japanese device is served the Japanese one, its texts and
// its own counters, whatever the game's own language switch says.
TEST_F(CampaignTest, AJapaneseDeviceSeesTheJapaneseRow) {
  Occasion();  // the engine starts as an English device: that occasion is not the Japanese row's
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese);
  std::string shows;
  for (int i = 0; i < 3; ++i) shows += Occasion() ? 'x' : '.';
  EXPECT_EQ(shows, "..x");
  EXPECT_EQ(harness->TextOf("IncentiveTitle"), "ナイトツアーに挑戦");
  EXPECT_EQ(harness->TextOf("IncentiveMessage"), "6000問のナイトツアーパズルで頭の体操をしませんか？");
  EXPECT_EQ(harness->TextOf("IncentiveYes"), "詳しく見る");
  EXPECT_EQ(harness->TextOf("IncentiveNo"), "とじる");
}

TEST_F(CampaignTest, AFailedFetchOpensNoDialog) {
  ASSERT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:9"));  // nobody listens there
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Occasion(false)) << "occasion " << i;
  EXPECT_TRUE(log.Contains("/Android/Incentive/GetIncentiveList"));
}

}  // namespace
