// The way into online play, by touches: the set-up screen's online choice, the friend-room
// screen, and the matchmaking object's overlay and error panel, which must keep every touch
// from what lies under them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "online/network_manager_custom.h"
#include "online/room.h"
#include "platform/engine/ui_input_field.h"
#include "play/board_view.h"
#include "servicekit/records/online_json.h"
#include "servicekit/url.h"
#include "tests/play/menu_fixture.h"

namespace {

class OnlineWayInTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // An earlier test's engine went as a quitting game does, and took the Room with it.
    Room::IsQuit = false;
    NetworkManagerCustom::OnlineJsonData.reset();
    SaveData::SetDispNetPlay(true);
  }
  void TearDown() override {
    NetworkManagerCustom::OnlineJsonData.reset();
    MenuTest::TearDown();
  }

  // The title's online button, then the set-up screen's start: the online choice opens.
  void OpenChoice() {
    Boot();
    ASSERT_TRUE(Click("NetPlayButton"));
    ASSERT_TRUE(Reach(scenes::kGameSetting));
    ASSERT_TRUE(Click("StartButton"));
    harness->Step(40);
    ASSERT_NE(harness->Find("OnlineChooseDialog"), nullptr);
  }
  NetworkManagerCustom* Manager() const { return NetworkManagerCustom::Instance.get(); }
  bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
};

}  // namespace

TEST_F(OnlineWayInTest, TheChoiceOffersARandomMatchAndTheFriendRoomScreen) {
  OpenChoice();
  EXPECT_EQ(harness->TextOf("OnlineChooseText"), Localization::GetText("net12"));
  EXPECT_EQ(harness->TextOf("RandomMatchButton"), Localization::GetText("net0"));
  EXPECT_EQ(harness->TextOf("FriendMatchButton"), Localization::GetText("net1"));
  EXPECT_NE(harness->FindComponent<ChooseNetPlay>("OnlineChooseDialog"), nullptr);

  ASSERT_TRUE(Click("FriendMatchButton"));
  harness->Step(40);
  auto* friends = harness->FindComponent<FriendMatchManager>("FriendMatchDialog");
  ASSERT_NE(friends, nullptr);
  EXPECT_EQ(harness->TextOf("FriendMatchText"), Localization::GetText("net6"));
  EXPECT_EQ(friends->createInputField.get(), harness->FindComponent<engine::InputField>("CreateInputField"));
  EXPECT_EQ(friends->findInputField.get(), harness->FindComponent<engine::InputField>("FindInputField"));
  // The friend screen lies over the choice: the choice's buttons take no touch.
  EXPECT_TRUE(Tap("RandomMatchButton"));
  harness->Step(5);
  EXPECT_EQ(Manager()->connectType, NetworkManagerCustom::ConnectType::None);

  ASSERT_TRUE(Click("FriendMatchClose"));
  EXPECT_TRUE(harness->StepUntil([this] { return harness->Find("FriendMatchDialog") == nullptr; }, 60));
  EXPECT_NE(harness->Find("OnlineChooseDialog"), nullptr);
  ASSERT_TRUE(Click("OnlineChooseClose"));
  EXPECT_TRUE(harness->StepUntil([this] { return harness->Find("OnlineChooseDialog") == nullptr; }, 60));
}

// Only the first matchmaking object serves; a title loaded again makes one that stays inert
// and goes with its scene.
TEST_F(OnlineWayInTest, TheFirstMatchmakingObjectServesTheWholeRun) {
  Boot();
  NetworkManagerCustom* first = Manager();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Reach(scenes::kOption));
  EXPECT_EQ(Manager(), first);
  ASSERT_TRUE(Click("BackButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
  EXPECT_EQ(Manager(), first);
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(harness->engine().FindAll<NetworkManagerCustom>().size(), 1u);
}

// Each layer of the matchmaking object over the set-up screen: the start button and the
// opponent switch under it take no touch while it shows.
class OverlayBlockTest : public OnlineWayInTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OverlayBlockTest, NothingUnderTheLayerTakesATouch) {
  Boot();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  engine::GameObject* layer =
      GetParam() == "Loading" ? Manager()->loadingObject.get() : Manager()->friendMatchError.get();
  ASSERT_NE(layer, nullptr);
  layer->SetActive(true);
  harness->Step(40);
  EXPECT_TRUE(Tap("HumanToggle"));
  EXPECT_TRUE(Tap("StartButton"));
  harness->Step(40);
  EXPECT_TRUE(SaveData::CPU());
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGameSetting);
}

INSTANTIATE_TEST_SUITE_P(Layers, OverlayBlockTest, ::testing::Values("Loading", "FriendError"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(OnlineWayInTest, TheLoadingOverlayKeepsTouchesFromTheBoardAndItsCancelLeavesTheJoin) {
  Boot();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  ASSERT_TRUE(Click("StartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));
  auto* pm = harness->FindComponent<PieceManager>("PieceManager");
  ASSERT_NE(pm, nullptr);
  harness->Step(60);
  NetworkManagerCustom* manager = Manager();
  manager->loadingObject->SetActive(true);
  manager->connectType = NetworkManagerCustom::ConnectType::WaitMatching;
  harness->Step(2);
  EXPECT_EQ(harness->TextOf("LoadingText"), Localization::GetText("net2"));
  Piece* pawn = pm->GetPieceFromXY(4, 1);
  ASSERT_NE(pawn, nullptr);
  auto at = input->ScreenPointOf(pawn->gameObject());
  ASSERT_TRUE(at);
  input->Tap(*at);
  harness->Step(5);
  EXPECT_EQ(pm->hitPieceCurrent, nullptr);
  EXPECT_FALSE(pm->moveEffectList[3][4]->Shown());

  ASSERT_TRUE(Click("LoadingCancelButton"));
  harness->Step(1);
  EXPECT_EQ(manager->connectType, NetworkManagerCustom::ConnectType::None);
  EXPECT_TRUE(harness->StepUntilWithWorkers([&] { return !Shown(manager->loadingObject); }));
}

// A room code counts as typed, nothing trimmed: five characters do nothing at all, six start the
// join of that kind (the match log of a replay is left behind).
using CodeCase = std::tuple<const char*, const char*, const char*, const char*, bool>;
class FriendCodeTest : public OnlineWayInTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(FriendCodeTest, OnlyACodeOfSixCharactersStartsTheJoin) {
  auto [name, field, button, typed, starts] = GetParam();
  OnlineJson servers;
  servers.serverNo = 1;
  servers.friendServerNo = 1;
  NetworkManagerCustom::OnlineJsonData = servers;
  Tarvo::Url::UseHub("127.0.0.1:1");
  OpenChoice();
  ASSERT_TRUE(Click("FriendMatchButton"));
  harness->Step(40);
  PieceManager::LoadKifuNo = 4;
  ASSERT_TRUE(Tap(field));
  input->Type(typed);
  harness->Step(1);
  ASSERT_EQ(harness->FindComponent<engine::InputField>(field)->text(), typed);
  ASSERT_TRUE(Click(button));
  harness->Step(1);
  EXPECT_EQ(Manager()->isFriendMatch, starts);
  EXPECT_EQ(PieceManager::LoadKifuNo, starts ? 0 : 4);
  if (!starts) {
    harness->Step(10);
    EXPECT_FALSE(Shown(Manager()->loadingObject));
    EXPECT_EQ(Manager()->connectType, NetworkManagerCustom::ConnectType::None);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FriendCodeTest,
    ::testing::Values(CodeCase{"CreateFive", "CreateInputField", "CreateFriendMatchButton", "ABC12", false},
                      CodeCase{"CreateSix", "CreateInputField", "CreateFriendMatchButton", "ABC123", true},
                      CodeCase{"JoinFive", "FindInputField", "FindFriendMatchButton", "ABC12", false},
                      CodeCase{"JoinSix", "FindInputField", "FindFriendMatchButton", "ABC123", true},
                      CodeCase{"JoinFiveWithSpace", "FindInputField", "FindFriendMatchButton", "AB 12", false},
                      CodeCase{"JoinSpacesCount", "FindInputField", "FindFriendMatchButton", " ABC1 ", true}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(std::get<0>(info.param)); });

// The random match button goes through ChooseNetPlay: a match, never a replay or a knight's tour.
TEST_F(OnlineWayInTest, TheRandomMatchButtonStartsARandomJoin) {
  OnlineJson servers;
  servers.serverNo = 1;
  NetworkManagerCustom::OnlineJsonData = servers;
  Tarvo::Url::UseHub("127.0.0.1:1");
  OpenChoice();
  PieceManager::LoadKifuNo = 4;
  PieceManager::KnightTour = true;
  ASSERT_TRUE(Click("RandomMatchButton"));
  harness->Step(1);
  EXPECT_EQ(PieceManager::LoadKifuNo, 0);
  EXPECT_FALSE(PieceManager::KnightTour);
  EXPECT_FALSE(Manager()->isFriendMatch);
}

// The friend error panel says which way the code failed, over the loading overlay's place.
class FriendErrorTest : public OnlineWayInTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FriendErrorTest, ThePanelShowsTheOneMessageThatFits) {
  Boot();
  NetworkManagerCustom* manager = Manager();
  manager->loadingObject->SetActive(true);
  manager->OpenFriendMatchError(GetParam());
  harness->Step(40);
  EXPECT_FALSE(Shown(manager->loadingObject));
  EXPECT_TRUE(Shown(manager->friendMatchError));
  EXPECT_EQ(Shown(manager->samePasswordText), GetParam());
  EXPECT_EQ(Shown(manager->notFindText), !GetParam());
  ASSERT_TRUE(Click("FriendMatchErrorClose"));
  EXPECT_TRUE(harness->StepUntil([&] { return !Shown(manager->friendMatchError); }, 60));
}

INSTANTIATE_TEST_SUITE_P(Reasons, FriendErrorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "CodeInUse" : "NoSuchRoom");
                         });
