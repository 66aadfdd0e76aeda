// What "Game" draws can be read in every state: dialogs hide what lies under them, button labels
// stand out from their fills whether usable or not, the replay's ply counter keeps clear of the
// lost-piece counters and its top bar names the opponent, the promotion choices show the
// promoting side's pieces, and a knight's-tour blocked square stands apart from the board's own.
#include <gtest/gtest.h>

#include "frame/localization.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "tests/play/knight_tour_fixture.h"
#include "tests/support/drawn_colours.h"

namespace {

using test_support::Contrast;
using test_support::CoveredFraction;
using test_support::DrawnColour;
using test_support::FillUnder;

// Brings pending canvas layout up to date before measuring, so a text or panel changed since the
// last frame is measured where it now lies. The object must exist and carry a RectTransform:
// neither is checked here.
engine::Rect ScreenRect(engine::GameObject* go) {
  engine::Canvas::ForceUpdateCanvases();
  return dynamic_cast<engine::RectTransform*>(go->transform())->screenRect();
}

// Strict comparisons on both axes: rectangles that only share an edge do not overlap. With a
// ending at x = 10 and b starting there, 10 < 10 is false.
bool Overlap(engine::Rect a, engine::Rect b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every text drawn before the window whose centre lies on it.
std::vector<engine::Text*> TextsUnder(engine::GameObject* window) {
  std::vector<engine::Text*> under;
  engine::Rect area = ScreenRect(window);
  for (const auto& item : engine::ui::DrawList()) {
    // The list runs in drawing order, so stopping at the window's own graphic leaves out the
    // window's own labels, drawn later. A window without a graphic in the list would never stop
    // the loop; ExpectOpaque requires an Image on it first.
    if (item.graphic->gameObject() == window) break;
    auto* text = dynamic_cast<engine::Text*>(item.graphic);
    // Only the centre counts: a text that merely reaches under the window's edge is not gathered,
    // nor is one with nothing to draw.
    if (text && !text->text().empty() && area.Contains(ScreenRect(text->gameObject()).center())) under.push_back(text);
  }
  return under;
}

// The dialog's window (the first child of its dimmed layer): its own fill is drawn fully, and nothing drawn under it shows through.
void ExpectOpaque(test_support::Harness& h, const std::string& path) {
  engine::GameObject* layer = h.Find(path);
  // A failed ASSERT leaves this helper only; the calling test runs on to its next line. The path
  // in each message tells which dialog failed.
  ASSERT_NE(layer, nullptr) << path;
  // A layer without children yields null here, so the next check reports it by path and
  // GetChild(0) is never asked of an empty layer.
  engine::GameObject* window = layer->transform()->childCount() > 0 ? layer->transform()->GetChild(0)->gameObject() : nullptr;
  ASSERT_NE(window, nullptr) << path;
  auto* fill = window->GetComponent<engine::Image>();
  ASSERT_NE(fill, nullptr) << path;
  // The margin below 1 allows for rounding in the alpha, not for a visible translucency.
  EXPECT_GE(DrawnColour(*fill).a, 0.999f) << path;
  for (engine::Text* text : TextsUnder(window))
    EXPECT_GE(CoveredFraction(*text), 0.999f) << path << " lets \"" << text->text() << "\" show through";
}

// The label of a button against its fill as drawn, WCAG's level for text.
void ExpectLabelReads(engine::Button* button, const std::string& state) {
  ASSERT_NE(button, nullptr);
  auto* label = button->GetComponentInChildren<engine::Text>(true);
  auto* fill = button->GetComponent<engine::Image>();
  ASSERT_TRUE(label && fill);
  // The label is blended over the fill before the comparison, since a faded label shows as a mix
  // of both colours. Comparing its raw colour would overrate a greyed button.
  EXPECT_GE(Contrast(test_support::Over(DrawnColour(*label), FillUnder(*fill)), FillUnder(*fill)), 4.5)
      << button->gameObject()->name() << " " << state;
}

class ReadableGame : public GameTest {
 protected:
  // Boot comes first, because the input script is built on the harness that Boot sets up. The
  // screen is sized before the frame is stepped, so that frame already has the portrait size the
  // rectangles are measured in.
  PieceManager* BootOnScreen() {
    Boot();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    harness->Step(1);
    return pm;
  }
};

// The board does not show through the promotion panel, and its question reads on it.
void ExpectPromotionPanelReads(const std::string& state) {
  engine::GameObject* panel = engine::GameObject::Find("PromotionPanel");
  ASSERT_NE(panel, nullptr) << state;
  // Samples one point, the centre, of the panel, its question and two of the four choices, so a
  // gap elsewhere in the panel would go unnoticed.
  for (const char* part : {"PromotionPanel", "PromotionText", "PromotionQueen", "PromotionKnight"}) {
    engine::Rect r = ScreenRect(engine::GameObject::Find(part));
    EXPECT_LE(test_support::WorldSeenAt(r.center()), 0.001f) << part << " lets the board through, " << state;
  }
  auto* text = engine::GameObject::Find("PromotionText")->GetComponent<engine::Text>();
  EXPECT_GE(Contrast(test_support::Over(DrawnColour(*text), FillUnder(*text)), FillUnder(*text)), 4.5) << state;
}

// Same boot as ReadableGame, repeated because this fixture derives from KnightTourTest instead of
// GameTest.
class ReadableKnightTour : public KnightTourTest {
 protected:
  PieceManager* BootOnScreen() {
    Boot();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    harness->Step(1);
    return pm;
  }
};

TEST_F(ReadableGame, TheTakeBackQuestionAndTheResultPanelHideTheBoardsTexts) {
  BootOnScreen();
  ASSERT_TRUE(harness->ClickButton("ResignButton"));
  ExpectOpaque(*harness, "ResignDialog");
  ASSERT_TRUE(harness->ClickButton("ResignYes"));
  harness->Step(2);
  ExpectOpaque(*harness, "ResultPanel");
}

TEST_F(ReadableKnightTour, TheHelpTheAnswerOfferAndTheResultHideWhatLiesUnder) {
  // Has to precede the boot: the help dialog is expected to be up straight after it, without a
  // tap.
  KnightTourManager::SetHelp(false);
  BootOnScreen();
  ExpectOpaque(*harness, "KnightHelpDialog");
  ASSERT_TRUE(harness->ClickButton("KnightHelpClose"));
  ASSERT_TRUE(harness->ClickButton("KnightAnswerButton"));
  ExpectOpaque(*harness, "KnightAnswerDialog");
  ASSERT_TRUE(harness->ClickButton("KnightAnswerNo"));
  // Opens the result directly, so the stage need not be played to its end.
  pm->OpenKnightTourResult(false);
  harness->Step(2);
  ExpectOpaque(*harness, "ResultPanel");
}

// Once the stage is over, its panel and Answer button lie under the result panel's shade.
TEST_F(ReadableKnightTour, TheResultLiesOverEverythingOfTheStage) {
  BootOnScreen();
  pm->OpenKnightTourResult(false);
  harness->Step(2);
  engine::GameObject* shade = harness->Find("ResultPanel");
  engine::GameObject* stage = harness->Find("KnightTourPanel");
  ASSERT_TRUE(shade && stage);
  const auto& drawn = engine::ui::DrawList();
  auto at = std::find_if(drawn.begin(), drawn.end(), [&](const auto& item) { return item.graphic->gameObject() == shade; });
  ASSERT_NE(at, drawn.end());
  int stageParts = 0;
  // Walks the whole list, not just the part before the shade: a stage part drawn after it is
  // exactly what has to be caught.
  for (auto it = drawn.begin(); it != drawn.end(); ++it) {
    engine::GameObject* go = it->graphic->gameObject();
    if (go != stage && !go->transform()->IsChildOf(stage->transform())) continue;
    ++stageParts;
    EXPECT_LT(it - drawn.begin(), at - drawn.begin()) << go->name() << " is drawn over the result's shade";
  }
  // Keeps the loop from passing on nothing: if the stage had no drawn parts, no comparison above
  // would run.
  EXPECT_GT(stageParts, 2);
}

TEST_F(ReadableKnightTour, TheAnswerButtonsWordReadsWhileUsableAndOnceGreyed) {
  BootOnScreen();
  auto* answer = harness->FindComponent<engine::Button>("KnightAnswerButton");
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(answer->IsInteractable());
  ExpectLabelReads(answer, "usable");
  // One knight move is enough to grey the button; the frame after it lets the change reach what is
  // drawn.
  TapPly("Nh8_Ng6");
  harness->Step(1);
  ASSERT_FALSE(answer->IsInteractable());
  ExpectLabelReads(answer, "greyed");
}

TEST_F(ReadableGame, TheTakeBackButtonsWordReadsWhileGreyedAndAfter) {
  BootOnScreen();
  auto* back = harness->FindComponent<engine::Button>("PrevTwoButton");
  ASSERT_FALSE(back->IsInteractable());
  ExpectLabelReads(back, "greyed");
  // e2-e4 and e7-e5, one ply by each side: the button becomes usable once both are on the board.
  Play(4, 1, 4, 3);
  Play(4, 6, 4, 4);
  harness->Step(1);
  ASSERT_TRUE(back->IsInteractable());
  ExpectLabelReads(back, "usable");
}

class ReplayTopBar : public ReadableGame {
 protected:
  // Writes the record to slot 1 and selects that slot before booting, as the boot is what opens
  // the replay. The ply count of 7 matches the seven entries of the text, the last being the
  // queen's capture on f7.
  void BootReplay(PlayerType opponent, int sente) {
    TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, opponent, sente, 7, TaikyokuLogData::WIN, 0, 0, "kept");
    SaveData::UserKifuRecord(1, "Pe2_Pe4 Pe7_Pe5 Bf1_Bc4 Nb8_Nc6 Qd1_Qh5 Ng8_Nf6 Qh5_Qf7_Pf7", log.GetToString());
    PieceManager::LoadKifuNo = 1;
    BootOnScreen();
  }
};

TEST_F(ReplayTopBar, NamesTheRecordedOpponent) {
  BootReplay(PlayerType::Cpu3, 0);
  EXPECT_EQ(harness->TextOf("EnemyNameText"), Localization::GetText("t131"));  // the computer, in the table's words
  EXPECT_EQ(harness->TextOf("EnemyLevelText"), "Lv.3");
  EXPECT_EQ(harness->TextOf("PlayerNameText"), "t62");
  // Drops the first game before the second boot, so the names read below come from the new record.
  harness.reset();
  BootReplay(PlayerType::Player, 1);
  EXPECT_EQ(harness->TextOf("EnemyNameText"), "t81");
  EXPECT_EQ(harness->TextOf("EnemyLevelText"), "");
}

TEST_F(ReplayTopBar, ThePlyCounterKeepsClearOfTheCountersAndTheSteps) {
  for (int sente : {0, 1}) {
    BootReplay(PlayerType::Cpu3, sente);
    ASSERT_TRUE(harness->ClickButton("KifuEndButton"));
    // Going to the last ply fills the counter with "7 / 7" and lets the captured f7 pawn be
    // counted before the rectangles are taken.
    Settle();
    ASSERT_EQ(harness->TextOf("KifuTurnText"), "7 / 7");
    engine::Rect counter = ScreenRect(harness->Find("KifuTurnText"));
    std::vector<engine::GameObject*> others;
    // The search returns the row itself along with its descendants. The name check drops it, so
    // the container's box is not compared, only the parts inside it.
    for (const char* row : {"WhitePieceCount", "BlackPieceCount"})
      for (auto* rt : harness->Find(row)->GetComponentsInChildren<engine::RectTransform>(true))
        if (rt->gameObject()->name() != row) others.push_back(rt->gameObject());
    for (const char* step : {"KifuResetButton", "KifuPrevButton", "KifuNextButton", "KifuEndButton"})
      others.push_back(harness->Find(step));
    for (engine::GameObject* go : others)
      EXPECT_FALSE(Overlap(counter, ScreenRect(go))) << go->name() << " under the ply counter, sente " << sente;
    harness.reset();
  }
}

// a4 b5 h3 bxa4 h4 a3 h5 axb2 h6, then b2xa1 promotes black; for white a longer road is not
// needed: the same panel serves both sides.
TEST_F(ReadableGame, ThePromotionChoicesShowThePromotingSidesPieces) {
  BootOnScreen();
  const int moves[][4] = {{0, 1, 0, 3}, {1, 6, 1, 4}, {7, 1, 7, 2}, {1, 4, 0, 3}, {7, 2, 7, 3},
                          {0, 3, 0, 2}, {7, 3, 7, 4}, {0, 2, 1, 1}, {7, 4, 7, 5}, {1, 1, 0, 0}};
  for (const auto& m : moves) Play(m[0], m[1], m[2], m[3]);
  // The turn is held while the choice is open, so this shows that the tenth ply, b2xa1, really
  // reached the promotion.
  ASSERT_TRUE(pm->stopTurn);
  harness->Step(1);
  ExpectPromotionPanelReads("black's, faded for the side across");
  const char* names[4] = {"PromotionQueen", "PromotionRook", "PromotionBishop", "PromotionKnight"};
  const ChessPieceType types[4] = {ChessPieceType::Queen, ChessPieceType::Rook, ChessPieceType::Bishop,
                                   ChessPieceType::Knight};
  for (int i = 0; i < 4; ++i) {
    // Each choice holds two images, the button's own first and the piece's picture second, hence
    // index 1 below. The size check guards that index.
    auto pictures = harness->Find(names[i])->GetComponentsInChildren<engine::Image>(true);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1]->sprite(), pm->chess2DSpriteEnemy[static_cast<size_t>(types[i])]) << names[i];
  }
  // White's next promotion shows white pieces again: h6xg7, then g7xh8.
  ASSERT_TRUE(harness->ClickButton("PromotionQueen"));
  Settle();
  // White's pawn stands on h6 after the moves above. Black's a7-a6 in between is a filler ply that
  // gives white the turn again for g7xh8.
  Play(7, 5, 6, 6);
  Play(0, 6, 0, 5);
  Play(6, 6, 7, 7);
  ASSERT_TRUE(pm->stopTurn);
  harness->Step(1);
  ExpectPromotionPanelReads("white's");
  // Read afresh after the second promotion: a panel that kept the pictures of black's choice would
  // fail here.
  auto pictures = harness->Find("PromotionQueen")->GetComponentsInChildren<engine::Image>(true);
  EXPECT_EQ(pictures[1]->sprite(), pm->chess2DSpritePlayer[static_cast<size_t>(ChessPieceType::Queen)]);
}

TEST_F(ReadableKnightTour, BlockedSquaresStandApartFromBothSquareColoursIn3D) {
  // Set before the boot, so the board comes up with the 3D squares looked for below.
  SaveData::SetMode2D(false);
  BootOnScreen();
  auto* squares = harness->Find("Squares3D")->GetComponent<engine::MeshFilter>();
  ASSERT_NE(squares, nullptr);
  // Collects the distinct vertex colours of the board mesh by exact equality. Exactly two must
  // remain, one for each kind of square; a third tint would make the pairs below mean something
  // else.
  std::vector<engine::Color> boardColours;
  for (engine::Color c : squares->sharedMesh()->colors)
    if (std::find(boardColours.begin(), boardColours.end(), c) == boardColours.end()) boardColours.push_back(c);
  ASSERT_EQ(boardColours.size(), 2u);
  KnightEffect* blocked = Marker("f7");
  ASSERT_TRUE(blocked && blocked->moveNg);
  // The marker may be translucent, so its look depends on the square beneath. It is blended over
  // each of the two colours and each blend compared with both, four checks in all, at 3:1, WCAG's
  // level for graphics as opposed to text.
  engine::Color marker = blocked->spriteRenderer->color();
  for (engine::Color square : boardColours)
    for (engine::Color under : boardColours)
      EXPECT_GE(Contrast(test_support::Over(marker, under), square), 3.0)
          << "a blocked square over " << under.r << " against " << square.r;
}

}  // namespace
