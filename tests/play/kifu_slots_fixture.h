#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/piece_manager.h"
#include "scenes/scene_list.h"
#include "servicekit/general.h"
#include "tests/play/game_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/screen_query.h"

// The records screen and the save dialog of "Game", driven by touches in one running game.
class KifuSlotsTest : public ::testing::Test {
 public:
  struct Move {
    int fx, fy, tx, ty;
  };

 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    PlayHooks::Current().uploader = std::make_shared<RecordingUploader>();
    SaveData::SetCPU(false);
    SaveData::SetChessAnime(false);
    // These games are about their records: the rating question that the third result would
    // bring is switched off, as the server can.
    GeneralController::RateDialogShowCount = -1;
    harness = std::make_unique<test_support::Harness>();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    scenes::RegisterScenes();
    Localization::Initialize("English");
  }
  void TearDown() override {
    input.reset();
    harness.reset();
    PlayHooks::Current() = PlayHooks();
    PieceManager::LoadKifuNo = 0;
    GeneralController::RateDialogShowCount = 3;
    store::Prefs::Close();
  }

  void Open(const std::string& scene) {
    if (booted_) {
      ASSERT_TRUE(harness->LoadScene(scene));
    } else {
      harness->Boot(scene);
      booted_ = true;
    }
    harness->Step(2);
  }

  // A game between two people on this device: the moves by touches on their squares, then the
  // side to move resigns. Returns the record the game ended with.
  std::string PlayAndResign(const std::vector<Move>& moves) {
    Open("Game");
    PieceManager* pm = Controller();
    if (!pm) return "";
    for (const Move& m : moves) {
      EXPECT_TRUE(pm->TouchSquare(m.fx, m.fy));
      EXPECT_TRUE(pm->TouchSquare(m.tx, m.ty));
      harness->Step(2);
    }
    EXPECT_TRUE(Press("ResignButton"));
    EXPECT_TRUE(Press("ResignYes"));
    EXPECT_TRUE(pm->gameSet);
    return pm->kifu;
  }

  // The result panel's save button, then a new title in the dialog's field and its OK button.
  void SaveAs(const std::string& title) {
    ASSERT_TRUE(Press("KifuSaveButton"));
    ASSERT_TRUE(Shown("KifuEditDialogGame"));
    Retype("KifuInputFieldGame", title);
    ASSERT_TRUE(Press("KifuSaveOkButton"));
  }

  // Clears the field by touches and the delete key, then types text.
  void Retype(const std::string& field, const std::string& text) {
    ASSERT_TRUE(input->PressButton(field));
    auto* f = harness->FindComponent<engine::InputField>(field);
    ASSERT_NE(f, nullptr);
    input->Type(std::string(f->text().size(), '\b') + text);
    harness->Step();
  }

  bool Shown(const std::string& name) const { return harness->Find(name) != nullptr; }

  // A button's tap, then time for the dialogs it opens or closes to finish their animations.
  bool Press(const std::string& button) {
    bool pressed = harness->ClickButton(button);
    harness->StepSeconds(kDialogSeconds);
    return pressed;
  }
  static constexpr float kDialogSeconds = 0.7f;

  // A part of the row of a slot, e.g. Row(2, "ReplayButton"); the row itself for an empty part.
  engine::GameObject* Row(int slot, const std::string& part = "") const {
    engine::GameObject* row = harness->Find("KifuItem" + std::to_string(slot));
    if (!row || part.empty()) return row;
    engine::Transform* t = row->transform()->Find(part);
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  }
  std::string RowText(int slot, const std::string& part) const {
    return test_support::TextOf(Row(slot, part)).value_or("<none>");
  }
  // A tap on the centre of a row's part, as a player would.
  bool TapRow(int slot, const std::string& part = "") {
    auto at = test_support::WidgetCentre(Row(slot, part));
    if (!at) return false;
    harness->TapAt(*at);
    harness->StepSeconds(kDialogSeconds);
    return true;
  }

  PieceManager* Controller() const { return harness->FindComponent<PieceManager>("PieceManager"); }
  KifuLocalUserDataManager* Slots() const {
    return harness->FindComponent<KifuLocalUserDataManager>("KifuLocalUserDataManager");
  }

  static std::string Log(int nante, const std::string& title, PlayerType opponent = PlayerType::Player) {
    return TaikyokuLogData({2025, 6, 7, 8, 9, 10}, opponent, 0, nante, TaikyokuLogData::LOSE, 0, 0, title)
        .GetToString();
  }
  static std::string TitleOf(int slot) {
    auto log = TaikyokuLogData::FromString(SaveData::UserLogLoad(slot));
    return log ? log->title : "<none>";
  }

  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;

 private:
  bool booted_ = false;
};
