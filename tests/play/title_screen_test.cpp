#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "frame/exit_dialog.h"
#include "frame/title_manager.h"
#include "frame/widgets/dialog_display.h"
#include "servicekit/incentive_controller.h"
#include "servicekit/market_induction.h"
#include "platform/engine/application.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "tests/play/menu_fixture.h"

namespace {

class TitleTest : public MenuTest {
 protected:
  bool Closed() {
    return harness->StepUntil([this] { return harness->Find("ExitDialog") == nullptr; }, 60);
  }
};

engine::Vector2 Placed(test_support::Harness& h, const std::string& name) {
  auto* rt = h.Find(name)->GetComponent<engine::RectTransform>();
  return {rt->anchoredPosition().x, rt->sizeDelta().x};
}

void StoreLinks(const std::string& titles, const std::string& titlesEn, const std::string& urls, int use = 1) {
  ExitDialog::SetServerUrlButtonUse2(use);
  ExitDialog::SetServerButtonTitleString2(titles);
  ExitDialog::SetServerButtonTitleStringEN2(titlesEn);
  ExitDialog::SetServerButtonUrlString2(urls);
}

}  // namespace

TEST_F(TitleTest, TheBackKeyOpensAndClosesTheExitDialogWhoseYesQuits) {
  Boot();
  EXPECT_EQ(harness->Find("ExitDialog"), nullptr);
  harness->PressBackKey();
  ASSERT_NE(harness->Find("ExitDialog"), nullptr);
  // Nothing stored: no link, the two buttons in their normal places.
  EXPECT_EQ(harness->Find("ExitLink"), nullptr);
  EXPECT_EQ(Placed(*harness, "ExitYes").x, -ExitDialog::SideNormalPosition);
  EXPECT_EQ(Placed(*harness, "ExitNo").x, ExitDialog::SideNormalPosition);
  EXPECT_EQ(Placed(*harness, "ExitNo").y, ExitDialog::SideNormalSize);
  // It closes with its animation.
  harness->PressBackKey();
  EXPECT_TRUE(Closed());

  harness->PressBackKey();
  ASSERT_TRUE(Click("ExitNo"));
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(engine::Application::quitRequested());
  harness->PressBackKey();
  ASSERT_TRUE(Click("ExitYes"));
  EXPECT_TRUE(engine::Application::quitRequested());
}

// Each opening picks one offered link: the Japanese title, the English title and the address of
// one index, never a mix.
TEST_F(TitleTest, EveryOpeningPicksOneWholeLink) {
  StoreLinks("A\u25CFB", "a\u25CFb", "https://one.test/\u25CFhttps://two.test/");
  engine::Random::InitState(7);
  Boot();
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    harness->PressBackKey();
    ASSERT_NE(harness->Find("ExitLink"), nullptr);
    std::string shown = harness->TextOf("ExitLink").value_or("");
    std::string url = ExitDialog::ServerButtonUrlString;
    if (shown == "a")
      EXPECT_EQ(url, "https://one.test/");
    else if (shown == "b")
      EXPECT_EQ(url, "https://two.test/");
    else
      ADD_FAILURE() << "shown " << shown;
    EXPECT_EQ(ExitDialog::ServerButtonTitleString, shown == "a" ? "A" : "B");
    seen.insert(shown);
    harness->PressBackKey();
    ASSERT_TRUE(Closed());
  }
  EXPECT_EQ(seen.size(), 2u);
  // With the link the buttons make room for it.
  harness->PressBackKey();
  EXPECT_EQ(Placed(*harness, "ExitYes").x, -ExitDialog::SideUsePosition);
  EXPECT_EQ(Placed(*harness, "ExitNo").x, ExitDialog::SideUsePosition);
  EXPECT_EQ(Placed(*harness, "ExitNo").y, ExitDialog::SideUseSize);
}

TEST_F(TitleTest, TheLinkShowsTwoLinesInThePlayersLanguageAndOpensWithoutItsLineEnd) {
  StoreLinks("\u65B0\u4F5C\\n\u30B2\u30FC\u30E0", "New\\nGame", "https://store.test/app\\r\\n\r\n");
  SaveData::SetJapanese(true);
  Boot();
  harness->PressBackKey();
  EXPECT_EQ(harness->TextOf("ExitLink"), "\u65B0\u4F5C\n\u30B2\u30FC\u30E0");
  EXPECT_EQ(ExitDialog::ServerButtonTitleStringEn, "New\nGame");
  ASSERT_TRUE(Click("ExitLink"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://store.test/app");
}

// (stored flag, Japanese titles, English titles, addresses): the link button stays hidden, and
// the two buttons keep their normal places.
using HiddenLink = std::tuple<const char*, int, const char*, const char*, const char*>;
class TitleHiddenLinkTest : public MenuTest, public ::testing::WithParamInterface<HiddenLink> {};

TEST_P(TitleHiddenLinkTest, NothingToOpenMeansNoLinkButton) {
  auto [name, use, titles, titlesEn, urls] = GetParam();
  StoreLinks(titles, titlesEn, urls, use);
  Boot();
  harness->PressBackKey();
  ASSERT_NE(harness->Find("ExitDialog"), nullptr) << name;
  EXPECT_EQ(harness->Find("ExitLink"), nullptr) << name;
  EXPECT_EQ(Placed(*harness, "ExitYes").x, -ExitDialog::SideNormalPosition) << name;
  EXPECT_EQ(Placed(*harness, "ExitYes").y, ExitDialog::SideNormalSize) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Links, TitleHiddenLinkTest,
    ::testing::Values(HiddenLink{"FlagOff", 0, "A", "a", "https://one.test/"},
                      HiddenLink{"LengthsDiffer", 1, "A\u25CFB", "a", "https://one.test/\u25CFhttps://two.test/"},
                      HiddenLink{"NothingStored", 1, "", "", ""},
                      // A stray byte of the separator's three is no separator.
                      HiddenLink{"PartOfTheSeparator", 1, "A\xE2\x97" "B", "a\u25CFb", "u\u25CFv"}),
    [](const ::testing::TestParamInfo<HiddenLink>& info) { return std::string(std::get<0>(info.param)); });

TEST_F(TitleTest, TheOnlineButtonIsLockedUntilOnlinePlayIsOffered) {
  Boot();
  auto* net = harness->FindComponent<engine::Button>("NetPlayButton");
  ASSERT_NE(net, nullptr);
  EXPECT_FALSE(net->interactable());
  EXPECT_NE(harness->Find("NetPlayLock"), nullptr);
  auto* image = net->GetComponent<engine::Image>();
  auto* other = harness->FindComponent<engine::Image>("VsComputerButton");
  ASSERT_TRUE(image && other);
  EXPECT_EQ(image->color(), engine::Color::gray());
  EXPECT_TRUE(Tap("NetPlayButton"));
  harness->Step(40);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kTitle);

  SaveData::SetDispNetPlay(true);
  harness->Step(1);
  EXPECT_TRUE(net->interactable());
  EXPECT_EQ(harness->Find("NetPlayLock"), nullptr);
  // Unlocked, it looks like every other menu button.
  EXPECT_EQ(image->color(), other->color());
  ASSERT_TRUE(Click("NetPlayButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  EXPECT_FALSE(SaveData::CPU());
  // The person is the online opponent: the start button opens the online choice and writes
  // nothing.
  EXPECT_EQ(harness->TextOf("HumanToggle"), Localization::GetText("net12"));
  // Colour and variants are the match's to decide.
  EXPECT_NE(harness->Find("OnlineCoverColour"), nullptr);
  EXPECT_NE(harness->Find("OnlineCoverVariants"), nullptr);
  PieceManager::LoadKifuNo = 4;
  SaveData::SetCPUFellow(true);
  ASSERT_TRUE(Click("StartButton"));
  harness->Step(40);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGameSetting);
  EXPECT_NE(harness->Find("OnlineChooseDialog"), nullptr);
  EXPECT_EQ(harness->TextOf("OnlineChooseText"), Localization::GetText("net12"));
  EXPECT_EQ(PieceManager::LoadKifuNo, 4);
  EXPECT_TRUE(SaveData::CPUFellow());
  ASSERT_TRUE(Click("OnlineChooseClose"));
  EXPECT_TRUE(harness->StepUntil([this] { return harness->Find("OnlineChooseDialog") == nullptr; }, 60));
}

// The knight's tour leads to its stage select; a match started after it is a match again.
TEST_F(TitleTest, TheKnightsTourSwitchHoldsUntilAnotherButtonStartsAMatch) {
  PieceManager::LoadKifuNo = 3;
  Boot();
  ASSERT_TRUE(Click("KnightTourButton"));
  ASSERT_TRUE(Reach(scenes::kStageSelect));
  EXPECT_TRUE(PieceManager::KnightTour);
  EXPECT_EQ(PieceManager::LoadKifuNo, 0);
  EXPECT_TRUE(MainManager::UseAdVideo);
  EXPECT_NE(harness->Find("StageSelectManager"), nullptr);
  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kTitle));
  EXPECT_TRUE(PieceManager::KnightTour);

  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Reach(scenes::kOption));
  EXPECT_FALSE(PieceManager::KnightTour);
  ASSERT_TRUE(Click("BackButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
}

// Options and help are whole screens with a way back by button and by the back key.
TEST_F(TitleTest, OptionsAndHelpOpenFromTheMenuAndLeadBack) {
  Boot();
  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Reach(scenes::kOption));
  ASSERT_TRUE(Tap("Mark/Box"));
  EXPECT_FALSE(SaveData::Mark());
  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kTitle));

  ASSERT_TRUE(Click("HelpButton"));
  ASSERT_TRUE(Reach(scenes::kHelp));
  ASSERT_TRUE(Click("RuleMode"));
  EXPECT_EQ(harness->TextOf("PageText"), "1/9");
  ASSERT_TRUE(Click("BackButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
}

// Records and statistics are their own screens, reached from the menu; their button and the
// back key both lead back.
TEST_F(TitleTest, RecordsAndStatisticsOpenFromTheMenu) {
  PieceManager::KnightTour = true;
  Boot();
  for (auto [button, scene] :
       {std::pair{"KifuListButton", scenes::kKifuList}, std::pair{"RecordButton", scenes::kRecord}}) {
    ASSERT_TRUE(Click(button)) << button;
    ASSERT_TRUE(Reach(scene)) << scene;
    EXPECT_FALSE(PieceManager::KnightTour);
    ASSERT_TRUE(Click("BackButton")) << scene;
    ASSERT_TRUE(Reach(scenes::kTitle)) << scene;
    ASSERT_TRUE(Click(button)) << button;
    ASSERT_TRUE(Reach(scene)) << scene;
    harness->PressBackKey();
    ASSERT_TRUE(Reach(scenes::kTitle)) << scene << " by the back key";
  }
}

// The title's two ways to a person lead where their labels say, whatever the back-end makes of
// the set-up screen's person: "Two Players" to a game between two people on this device,
// "Online Match" to the online choice. (language, back-end's choice for that language)
using PersonCase = std::tuple<const char*, bool, bool>;
class TitlePersonTest : public MenuTest, public ::testing::WithParamInterface<PersonCase> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto [name, japanese, backendOnline] = GetParam();
    store::Prefs::SetInt(SaveData::JapaneseKey, japanese ? 1 : 0);
    SaveData::SetDispNetPlay(true);
    SaveData::SetGameSettingVSOnlineJp(backendOnline);
    SaveData::SetGameSettingVSOnlineEn(backendOnline);
  }
};

TEST_P(TitlePersonTest, TwoPlayersIsALocalGameAndOnlineMatchTheOnlineChoice) {
  Boot();
  ASSERT_TRUE(Click("TwoPlayersButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  EXPECT_FALSE(SaveData::CPU());
  EXPECT_TRUE(Toggle("HumanToggle")->isOn());
  EXPECT_EQ(harness->TextOf("HumanToggle"), Localization::GetText("t17"));
  EXPECT_EQ(harness->Find("OnlineCoverColour"), nullptr);
  EXPECT_EQ(harness->Find("OnlineCoverVariants"), nullptr);
  ASSERT_TRUE(Click("StartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));
  auto* pm = harness->FindComponent<PieceManager>("PieceManager");
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->vsMode, PieceManager::VSMode::PlayerVsPlayer);
  EXPECT_FALSE(pm->netPlay);
  EXPECT_FALSE(pm->netWaiting);
  EXPECT_FALSE(SaveData::CPUFellow());

  ASSERT_TRUE(Click("ResignButton"));
  ASSERT_TRUE(Click("ResignYes"));
  ASSERT_TRUE(Click("TitleButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
  ASSERT_TRUE(Click("NetPlayButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  EXPECT_EQ(harness->TextOf("HumanToggle"), Localization::GetText("net12"));
  EXPECT_NE(harness->Find("OnlineCoverColour"), nullptr);
  ASSERT_TRUE(Click("StartButton"));
  harness->Step(40);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGameSetting);
  EXPECT_NE(harness->Find("OnlineChooseDialog"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Title, TitlePersonTest,
                         ::testing::Values(PersonCase{"EnglishOnlineOffered", false, true},
                                           PersonCase{"JapaneseOnlineOffered", true, true},
                                           PersonCase{"EnglishLocalByTheBackend", false, false},
                                           PersonCase{"JapaneseLocalByTheBackend", true, false}),
                         [](const ::testing::TestParamInfo<PersonCase>& info) { return std::string(std::get<0>(info.param)); });

// A prompt over the exit dialog takes the back key: the key closes it (a forced update stays)
// and leaves the exit dialog beneath alone. (name, the update prompt or a campaign, forced)
using PromptCase = std::tuple<const char*, bool, bool>;
class TitlePromptTest : public MenuTest, public ::testing::WithParamInterface<PromptCase> {
 protected:
  bool Up(const std::string& dialog) const { return dialog_display::IsOpen(harness->Find(dialog)); }
  bool ExitUp() const { return Up("ExitDialog"); }
};

TEST_P(TitlePromptTest, TheBackKeyAnswersThePromptNotTheExitDialog) {
  auto [name, update, forced] = GetParam();
  Boot();
  const std::string dialog = update ? "UpdateDialog" : "IncentiveDialog";
  if (dialog == "UpdateDialog") {
    MarketInduction::DataSet(std::string("999.0"), std::string("m"), std::string("m"), std::string("t"),
                             std::string("t"), 1, 0, forced ? 1 : 0);
  } else {
    // The campaign the back-end's judgement would have chosen; its dialog is the title's own.
    auto* campaign = harness->FindAny<IncentiveManager2>();
    ASSERT_NE(campaign, nullptr);
    dialog_display::Open(campaign->incentiveDialog.get());
  }
  harness->Step(40);
  ASSERT_TRUE(Up(dialog));
  // The exit dialog may lie under the prompt already: the key leaves it as it is.
  for (bool exitBeneath : {false, true}) {
    if (exitBeneath) dialog_display::Open(harness->FindAny<ExitDialog>()->gameObject());
    harness->Step(40);
    harness->PressBackKey();
    harness->Step(40);
    EXPECT_EQ(ExitUp(), exitBeneath) << dialog << (exitBeneath ? " over the exit dialog" : "");
    if (forced) {
      EXPECT_TRUE(Up(dialog)) << "a forced update stays";
      continue;
    }
    EXPECT_FALSE(Up(dialog)) << dialog;
    if (!exitBeneath) {
      // Closed, the prompt gives the key back to the exit dialog.
      harness->PressBackKey();
      harness->Step(40);
      EXPECT_TRUE(ExitUp());
      harness->PressBackKey();
      harness->Step(40);
      EXPECT_FALSE(ExitUp());
      if (dialog == "UpdateDialog") break;  // it opens once a run
      dialog_display::Open(harness->FindAny<IncentiveManager2>()->incentiveDialog.get());
      harness->Step(40);
      ASSERT_TRUE(Up(dialog));
    }
  }
  EXPECT_FALSE(engine::Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Title, TitlePromptTest,
                         ::testing::Values(PromptCase{"Update", true, false}, PromptCase{"ForcedUpdate", true, true},
                                           PromptCase{"Campaign", false, false}),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(std::get<0>(info.param)); });
