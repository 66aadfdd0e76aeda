// The scene "ReferenceBoard" booted headless, with gestures on its squares and what the view
// shows: the piece on a square, the captured pieces, square colours and sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chess/cg_chess_board_script.h"
#include "chess/cg_global.h"
#include "frame/debug.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "scenes/reference_board_scene.h"
#include "scenes/scene_list.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/log_capture.h"

class ReferenceBoardTest : public ::testing::Test {
 protected:
  using Mode = cgChessBoardScript::BoardMode;

  void SetUp() override {
    Debug::SetIsDebugBuild(true);
    harness = std::make_unique<test_support::Harness>();
    scenes::RegisterScenes();
    input = std::make_unique<test_support::InputScript>(*harness);
    harness->Boot(scenes::kReferenceBoard);
    harness->Step(1);
    if (!Board()) ADD_FAILURE() << "no board in the scene";
    Shallow();
    if (auto* audio = engine::Audio::headless()) audio->Clear();
  }
  void TearDown() override {
    input.reset();
    harness.reset();
  }

  cgChessBoardScript* Board() const { return scenes::CurrentReferenceBoard(); }
  // A quick engine: the view's behaviour does not depend on the depth.
  void Shallow() {
    if (cgChessBoardScript* b = Board(); b && b->_engine) {
      b->_engine->SearchDepthWeak = b->_engine->SearchDepthStrong = 1;
      b->_engine->SearchDepthEndGame = 2;
    }
  }

  engine::Vector2 ScreenOf(const std::string& square) const {
    auto p = harness->ScreenPointOf(std::string("Board/Squares/") + square);
    EXPECT_TRUE(p.has_value()) << square;
    return p.value_or(engine::Vector2{});
  }
  void Drag(const std::string& from, const std::string& to) { input->Drag(ScreenOf(from), ScreenOf(to), 6); }
  // Plays a line of drags, each answered at once (player against player).
  void Play(const std::vector<std::pair<std::string, std::string>>& line) {
    for (const auto& [from, to] : line) Drag(from, to);
  }
  bool Click(const std::string& button) { return input->PressButton(button); }
  // Through the main menu, as a player picks a mode.
  void ChooseMode(const std::string& modeButton) {
    ASSERT_TRUE(Click("MenuButton"));
    ASSERT_EQ(Board(), nullptr);
    ASSERT_TRUE(Click(modeButton));
    harness->Step(1);
    ASSERT_NE(Board(), nullptr);
    Shallow();
  }
  bool WaitForEngine() {
    return harness->StepUntil([this] { return !Board()->engineThinking() && !Board()->suggestionRunning(); }, 400);
  }

  // The piece code the view shows on a square, 0 when none.
  int ShownOn(const std::string& square) const {
    cgChessPieceScript* p = Board()->_getPieceOn(square);
    return p ? static_cast<int>(p->type) : 0;
  }
  // Every square the view shows matches the engine board, and live pieces stand on their squares.
  void ExpectViewMatchesBoard() const {
    const cgChessBoardScript& b = *Board();
    int occupied = 0;
    for (int i = 0; i < 64; ++i) {
      const std::string& name = cgGlobal::SquareNames[static_cast<std::size_t>(i)];
      EXPECT_EQ(ShownOn(name), b._abstractBoard->squares[static_cast<std::size_t>(i)]) << name;
      if (b._abstractBoard->squares[static_cast<std::size_t>(i)] != 0) ++occupied;
    }
    EXPECT_EQ(static_cast<int>(b._livePieces.size()), occupied);
    for (const auto& p : b._livePieces) {
      const engine::Vector3 at = p->transform()->position(), sq = p->square->transform()->position();
      EXPECT_NEAR(at.x, sq.x, 1e-4f);
      EXPECT_NEAR(at.y, sq.y, 1e-4f);
    }
  }
  // The types of the captured pieces, in the order they were laid out.
  std::vector<int> DeadTypes() const {
    std::vector<int> types;
    for (const auto& p : Board()->_deadPieces) types.push_back(static_cast<int>(p->type));
    return types;
  }
  engine::Color ColorOf(const std::string& square) const { return Board()->_getSquare(square)->color(); }
  // Squares not showing their own colour.
  std::vector<std::string> TintedSquares() const {
    std::vector<std::string> tinted;
    for (const auto& s : Board()->_squares)
      if (s->color() != s->startColor) tinted.push_back(s->uniqueName);
    return tinted;
  }
  std::vector<std::string> Played() const {
    auto* audio = engine::Audio::headless();
    return audio ? audio->Played() : std::vector<std::string>{};
  }
  bool GameOverShown() const { return harness->Find("GameOver(Clone)") != nullptr; }

  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;
};
