// The scene "Game" in a made online match, on a headless engine with a fake clock. The
// matchmaking object is set by hand (matched, with a colour); the exchange talks to whatever
// the Room is connected to, or is fed through the Room's subjects when no hub is needed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/save_data.h"
#include "online/network_manager_custom.h"
#include "online/online_game_manager.h"
#include "online/online_play_link.h"
#include "online/room.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "scenes/game_scene.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace online_game_test {

using Chess::Command;
using Chess::CommandType;

inline Command Cmd(CommandType type, std::vector<int32_t> data, int32_t playerId = 1) {
  return Command(playerId, 0, std::move(data), type);
}

// One device in the match: its matchmaking state, its scene and a player's touches.
class GameSide {
 public:
  explicit GameSide(test_support::Harness& h) : harness(h) {
    Room::IsQuit = false;  // the previous test's engine quit
    store::Prefs::DeleteAll();
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    SaveData::SetCPU(false);
    SaveData::SetChessAnime(false);
    SaveData::SetMode2D(true);
    // Nothing leaves the machine but the hub's traffic.
    PlayHooks::Current().uploader = std::make_shared<RecordUploader>();
    OnlinePlayHooks::Install();
    // Held by an object that never wakes, so the matchmaking's own start-up stays out of the way.
    engine::GameObject* holder = engine::GameObject::Create("NetworkManager");
    holder->SetActive(false);
    engine::DontDestroyOnLoad(holder);
    network = holder->AddComponent<NetworkManagerCustom>();
    NetworkManagerCustom::Instance = network;
    if (!engine::SceneManager::HasScene("Game")) scenes::RegisterGameScene(5);
  }
  ~GameSide() {
    NetworkManagerCustom::Instance = nullptr;
    PlayHooks::Current() = PlayHooks();
    ChangeResultUI::Online() = ChangeResultUI::OnlineHooks();
    store::Prefs::DeleteAll();
  }

  void Enter(bool white) {
    network->connectType = NetworkManagerCustom::ConnectType::Matching;
    network->isWhite = white;
    network->isReady = false;
    harness.Boot("Game");
    harness.Step();
    Bind();
  }
  // The controller and the exchange of the scene now showing.
  void Bind() {
    pm = harness.FindComponent<PieceManager>("PieceManager");
    exchange = OnlineGameManager::Instance;
    input.reset();
  }
  // Steps until the scene has been loaded again (a rematch).
  bool Reloaded(const std::function<bool()>& step) {
    PieceManager* before = pm;
    bool done = step();
    harness.Step();  // the new scene's components start
    Bind();
    return done && pm && pm != before;
  }

  bool Shown(const std::string& name) const { return harness.Find(name) != nullptr; }
  int ShownResult() const {
    const ChangeResultUI& panel = *pm->changeResultUI;
    if (!panel.gameObject()->activeInHierarchy()) return -1;
    for (size_t i = 0; i < panel.resultImages.size(); ++i)
      if (panel.resultImageObj->sprite() == panel.resultImages[i]) return static_cast<int>(i);
    return -1;
  }
  // The piece standing on a square: 0 none, else its type + 1, negative for black.
  int At(int x, int y) const {
    Piece* p = pm->GetPieceFromXY(x, y);
    if (!p) return 0;
    int code = static_cast<int>(p->pieceType) + 1;
    return p->isPlayer ? code : -code;
  }

  // A touch on the square as a player would make it: on the piece there, else on the marker.
  void TapSquare(int x, int y) {
    if (!input) {
      input = std::make_unique<test_support::InputScript>(harness);
      input->SetScreen(1080, 1920);
    }
    Piece* piece = pm->GetPieceFromXY(x, y);
    engine::GameObject* target = piece ? piece->gameObject() : pm->moveEffectList[y][x]->gameObject();
    auto point = input->ScreenPointOf(target);
    ASSERT_TRUE(point) << x << y;
    input->Tap(*point);
  }
  void TapMove(int fx, int fy, int tx, int ty) {
    TapSquare(fx, fy);
    TapSquare(tx, ty);
    harness.Step(2);
  }

  test_support::Harness& harness;
  engine::Ref<NetworkManagerCustom> network;
  PieceManager* pm = nullptr;
  OnlineGameManager* exchange = nullptr;
  std::unique_ptr<test_support::InputScript> input;
};

// The match without a hub: the test plays the hub by publishing on the Room's subjects.
class LocalExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { side = std::make_unique<GameSide>(harness); }
  void TearDown() override { side.reset(); }

  // Enters as white, the pack seats the local player at 0, and the hub starts the game.
  void Started(bool white = true) {
    side->Enter(white);
    Pack(white ? 0 : 1);
    Push({Cmd(CommandType::GameStart, {}, -1)});
    ASSERT_TRUE(harness.StepUntil([&] { return side->pm->initNetTime; }, 10));
    harness.Step();  // the tags show the clock from the frame after it starts
  }
  // The game pack; the Room knows no local member, so the seat is put in by hand.
  void Pack(int32_t seat) {
    room()->readySubject.OnNext(ServiceDefinition::GamePack(
        ServiceDefinition::KyokuState::Ready, 30, std::vector<ServiceDefinition::RoomMember>{}));
    ASSERT_TRUE(harness.StepUntil([&] { return !side->exchange->initLoading; }, 10));
    OnlineGameManager::PlayerId = seat;
  }
  void Push(std::vector<std::optional<Command>> commands) {
    room()->onActSubject.OnNext(ServiceDefinition::ActResponse(std::vector<ServiceDefinition::RoomMember>{},
                                                                std::move(commands)));
    // Delivered a frame later, queued the next, handled one a frame after that.
    harness.Step(3);
  }
  static Room* room() { return Room::Instance(); }

  test_support::Harness harness;
  std::unique_ptr<GameSide> side;
};

}  // namespace online_game_test
