// The game in a real window on a private X server: a white pawn is clicked and moved with the
// mouse, and the drawn frame is checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include "frame/localization.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "platform/desktop/window.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_toggle.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "scenes/game_scene.h"
#include "tests/desktop/window_fixture.h"

namespace {

class WindowTest : public desktop_test::WindowFixture {
 protected:
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    SaveData::SetMode2D(!ThreeD());
    SaveData::SetWhite(true);
    SaveData::SetCPU(true);
    SaveData::SetCPULevel(1);
    SaveData::SetChessAnime(false);
    StartEngine();
    scenes::RegisterGameScene(3);
    ASSERT_TRUE(window.Open(Options()));
    eng->Boot("Game");
    Frames(5);
  }
  virtual bool ThreeD() const { return false; }
  virtual desktop::WindowOptions Options() const { return SoftwareWindow(); }

  PieceManager* Controller() const {
    auto all = eng->FindAll<PieceManager>();
    return all.empty() ? nullptr : all.front();
  }
  // Window pixel (top-left origin) of a square's centre, seen through the main camera.
  SDL_Point SquarePixel(int x, int y) const {
    engine::GameObject* board = engine::GameObject::Find("Board");
    engine::Vector3 local = PieceManager::GetPiecePos(x, y, {-1.55575f, 0, 1.55575f});
    engine::Vector3 world = board->transform()->TransformPoint(local);
    engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return window.PixelOf({screen.x, screen.y});
  }
  // Press and release with no frame between them, as a touchpad's tap or xdotool sends them.
  static void QuickClick(SDL_Point p) {
    PushButton(p, true);
    PushButton(p, false);
  }
  // Window pixel of a UI object's centre.
  // "Row/Child" finds the first active object named Row, then its child.
  SDL_Point WidgetPixel(const std::string& path) const {
    std::size_t slash = path.find('/');
    engine::GameObject* go = engine::GameObject::Find(path.substr(0, slash));
    if (go && slash != std::string::npos) {
      engine::Transform* child = go->transform()->Find(path.substr(slash + 1));
      go = child ? child->gameObject() : nullptr;
    }
    if (!go) return {-1, -1};
    engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
    return window.PixelOf(r.center());
  }
  std::string LabelOf(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    auto* text = go ? go->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text() : "";
  }
  // Pixels around a square's centre that match a test.
  int CountAround(SDL_Point c, int radius, const std::function<bool(SDL_Color)>& test) {
    int n = 0;
    for (int dy = -radius; dy <= radius; dy += 2)
      for (int dx = -radius; dx <= radius; dx += 2) {
        SDL_Color px;
        if (window.ReadPixel(c.x + dx, c.y + dy, px) && test(px)) ++n;
      }
    return n;
  }
  static bool PieceWhite(SDL_Color c) { return c.r >= 245 && c.g >= 245 && c.b >= 245; }
  static bool Ink(SDL_Color c) { return c.r < 40 && c.g < 40 && c.b < 40; }
};

TEST_F(WindowTest, AClickedPawnMovesAndIsDrawnOnItsNewSquare) {
  PieceManager* pm = Controller();
  ASSERT_NE(pm, nullptr);
  SDL_Point e2 = SquarePixel(4, 1), e4 = SquarePixel(4, 3), corner = SquarePixel(0, 0);
  int half = static_cast<int>(std::abs(SquarePixel(1, 0).x - corner.x)) / 2;
  ASSERT_GT(half, 8);
  // Before: a white pawn on e2, nothing on e4.
  EXPECT_GT(CountAround(e2, half - 4, PieceWhite), 5);
  EXPECT_EQ(CountAround(e4, half - 4, PieceWhite), 0);

  Click(e2);
  Click(e4);
  Frames(10);
  window.SaveScreenshot(Shot("window_test_after_move.bmp"));

  Piece* moved = pm->GetPieceFromXY(4, 3);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->pieceType, ChessPieceType::Pawn);
  EXPECT_TRUE(moved->isPlayer);
  // After: the white pawn's glyph (white body, black outline) is drawn on e4, and e2 shows its
  // light square.
  EXPECT_GT(CountAround(e4, half - 4, PieceWhite), 5);
  EXPECT_GT(CountAround(e4, half - 4, Ink), 2);
  EXPECT_EQ(CountAround(e2, half - 4, PieceWhite), 0);
  SDL_Color square;
  ASSERT_TRUE(window.ReadPixel(e2.x + half - 3, e2.y + half - 3, square));
  // A light square (tinted by the last-move highlight).
  EXPECT_GT(square.r, 180);
  EXPECT_GT(square.g, 170);
  EXPECT_FALSE(PieceWhite(square));
  // a1 is a dark square.
  SDL_Color a1;
  ASSERT_TRUE(window.ReadPixel(corner.x + half - 3, corner.y + half - 3, a1));
  EXPECT_LT(a1.r, 150);
  EXPECT_GT(a1.g, a1.r);
}

TEST_F(WindowTest, TheSettingsWindowSwitchesTheLanguageAndTheBoard) {
  SaveData::SetJapanese(true);
  SaveData::SetLanguage();
  Frames(2);
  EXPECT_EQ(LabelOf("ResignButton"), "投了");
  // The game started in English: the player's own tag follows the switch too.
  EXPECT_EQ(LabelOf("PlayerNameText"), "あなた");
  Click(WidgetPixel("SettingButton"));
  Frames(2);
  ASSERT_NE(engine::GameObject::Find("Japanese"), nullptr);  // the switches are on screen
  window.SaveScreenshot(Shot("window_test_settings.bmp"));
  Click(WidgetPixel("Language/English"));
  EXPECT_FALSE(SaveData::Japanese());
  EXPECT_EQ(LabelOf("ResignButton"), "Resign");
  Frames(1);
  EXPECT_EQ(LabelOf("PlayerNameText"), "You");
  Click(WidgetPixel("BoardView/Mode3D"));
  EXPECT_FALSE(SaveData::Mode2D());
  // The footer's 2D/3D button changes the setting too; the switch shows it when reopened.
  Click(WidgetPixel("SettingCloseButton"));
  Click(WidgetPixel("DimensionButton"));
  EXPECT_TRUE(SaveData::Mode2D());
  Click(WidgetPixel("SettingButton"));
  engine::GameObject* choice2D = engine::GameObject::Find("Mode2D");
  ASSERT_NE(choice2D, nullptr);
  EXPECT_TRUE(choice2D->GetComponent<engine::Toggle>()->isOn());
  Click(WidgetPixel("BoardView/Mode3D"));
  EXPECT_FALSE(SaveData::Mode2D());
  Click(WidgetPixel("SettingCloseButton"));
  EXPECT_EQ(engine::GameObject::Find("Japanese"), nullptr);
  // The board is now the 3D one: the 2D squares are gone from the view.
  EXPECT_EQ(engine::GameObject::Find("Board/Board2D"), nullptr);
}

TEST_F(WindowTest, ResigningShowsTheResultPanelAndANewGameFollows) {
  Click(WidgetPixel("ResignButton"));
  Click(WidgetPixel("ResignYes"));
  Frames(3);
  engine::GameObject* panel = engine::GameObject::Find("ResultPanel");
  ASSERT_NE(panel, nullptr);
  window.SaveScreenshot(Shot("window_test_result.bmp"));
  EXPECT_EQ(LabelOf("Reason"), Localization::GetText("t32"));
  EXPECT_EQ(engine::GameObject::Find("KifuSaveButton"), nullptr);  // no plies: nothing to save
  // The panel's dark window covers the board (left of its buttons, half-way down).
  SDL_Color centre;
  ASSERT_TRUE(window.ReadPixel(window.width() / 8, window.height() / 2, centre));
  EXPECT_LT(centre.r + centre.g + centre.b, 200);

  Click(WidgetPixel("RetryButton"));
  Frames(60);  // the fade out, the new scene, the fade in
  EXPECT_EQ(engine::GameObject::Find("ResultPanel"), nullptr);
  ASSERT_NE(Controller(), nullptr);
  EXPECT_FALSE(Controller()->gameSet);
}

TEST_F(WindowTest, QuickClicksBetweenTwoFramesPressButtonsAndPlayMoves) {
  QuickClick(SquarePixel(4, 1));
  QuickClick(SquarePixel(4, 3));
  Frames(10);
  Piece* moved = Controller()->GetPieceFromXY(4, 3);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->isPlayer);
  EXPECT_EQ(Controller()->GetPieceFromXY(4, 1), nullptr);

  QuickClick(WidgetPixel("SettingButton"));
  Frames(3);
  EXPECT_NE(engine::GameObject::Find("Japanese"), nullptr);
}

// Nothing moves while the player thinks: the window shows no new frame until something changes,
// and draws nothing while hidden.
TEST_F(WindowTest, AStillSceneIsNotDrawnAgainAndAHiddenWindowNotAtAll) {
  Frames(10);
  long shown = window.framesShown();
  Frames(30);
  EXPECT_EQ(window.framesShown(), shown);
  EXPECT_GE(window.framesSkipped(), 30);

  Click(SquarePixel(4, 1));  // the pawn's selection ring and its targets show
  EXPECT_GT(window.framesShown(), shown);
  shown = window.framesShown();
  Frames(10);
  EXPECT_EQ(window.framesShown(), shown);

  SDL_HideWindow(window.sdlWindow());
  window.Invalidate();
  eng->Step(1 / 60.0f);
  EXPECT_FALSE(window.Render());
  SDL_ShowWindow(window.sdlWindow());
  Frames(1);
  EXPECT_EQ(window.framesShown(), shown + 1);  // shown again: drawn once, though nothing changed
}

// The game keeps its portrait shape in any window: the cameras, the canvases and the pointer
// all use the same 9:16 rectangle, centred between black bars.
struct WindowShape {
  const char* name;
  int width, height;
};

void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

class WindowShapeTest : public WindowTest, public ::testing::WithParamInterface<WindowShape> {
 protected:
  desktop::WindowOptions Options() const override {
    desktop::WindowOptions options = WindowTest::Options();
    options.width = GetParam().width;
    options.height = GetParam().height;
    return options;
  }
};

TEST_P(WindowShapeTest, TheGameKeepsNineBySixteenAndTakesClicksWhereItIsDrawn) {
  SDL_Rect c = window.content();
  EXPECT_EQ(engine::Screen::width(), c.w);
  EXPECT_EQ(engine::Screen::height(), c.h);
  EXPECT_NEAR(static_cast<double>(c.w) / c.h, 9.0 / 16.0, 0.01);
  EXPECT_TRUE(c.w == window.width() || c.h == window.height());
  EXPECT_NEAR(c.x, window.width() - c.x - c.w, 1);
  EXPECT_NEAR(c.y, window.height() - c.y - c.h, 1);

  // No name bar lies over a square.
  for (const char* tag : {"PlayerNameTag", "EnemyNameTag"}) {
    engine::Rect r = engine::GameObject::Find(tag)->GetComponent<engine::RectTransform>()->screenRect();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        SDL_Point p = SquarePixel(x, y);
        engine::Vector2 screen{static_cast<float>(p.x - c.x), static_cast<float>(c.y + c.h - 1 - p.y)};
        EXPECT_FALSE(r.Contains(screen)) << tag << " covers square " << x << y;
      }
  }
  // The bars are black; a click on them reaches nothing.
  if (c.x > 2 || c.y > 2) {
    SDL_Point bar = c.x > 2 ? SDL_Point{c.x / 2, window.height() / 2} : SDL_Point{window.width() / 2, c.y / 2};
    SDL_Color px;
    ASSERT_TRUE(window.ReadPixel(bar.x, bar.y, px));
    EXPECT_LT(px.r + px.g + px.b, 10);
    Click(bar);
  }
  // Clicks where the squares are drawn play the move, and it is drawn where it was clicked.
  SDL_Point e2 = SquarePixel(4, 1), e4 = SquarePixel(4, 3);
  Click(e2);
  Click(e4);
  Frames(5);
  window.SaveScreenshot(Shot(std::string("window_test_shape_") + GetParam().name + ".bmp"));
  ASSERT_NE(Controller()->GetPieceFromXY(4, 3), nullptr);
  int half = std::abs(SquarePixel(1, 0).x - SquarePixel(0, 0).x) / 2;
  EXPECT_GT(CountAround(e4, half - 2, PieceWhite), 3);
  EXPECT_EQ(CountAround(e2, half - 2, PieceWhite), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         ::testing::Values(WindowShape{"Landscape", 960, 540}, WindowShape{"Square", 700, 700},
                                           WindowShape{"Tall", 400, 900}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return info.param.name; });

TEST_F(WindowTest, TheWindowDoesNotShrinkBelowItsReadableMinimum) {
  SDL_SetWindowSize(window.sdlWindow(), 200, 150);
  Frames(3);
  int w = 0, h = 0;
  SDL_GetWindowSize(window.sdlWindow(), &w, &h);
  EXPECT_GE(w, 360);
  EXPECT_GE(h, 640);
  EXPECT_GE(engine::Screen::width(), 360);
  EXPECT_GE(engine::Screen::height(), 640);
}

class WindowTest3D : public WindowTest {
 protected:
  bool ThreeD() const override { return true; }
};

TEST_F(WindowTest3D, TheBoardAndItsModelsAreDrawnLitInPerspective) {
  window.SaveScreenshot(Shot("window_test_3d.bmp"));
  SDL_Point e2 = SquarePixel(4, 1), e7 = SquarePixel(4, 6);
  // Perspective: the far rank looks narrower than the near one.
  int nearWidth = std::abs(SquarePixel(7, 1).x - SquarePixel(0, 1).x);
  int farWidth = std::abs(SquarePixel(7, 6).x - SquarePixel(0, 6).x);
  EXPECT_LT(farWidth, nearWidth);
  // A lit white model stands on e2 and a dark one on e7 (their bodies rise above the squares).
  auto bright = [](SDL_Color c) { return c.r > 170 && c.g > 170 && c.b > 160 && std::abs(c.r - c.b) < 40; };
  auto dark = [](SDL_Color c) { return c.r < 70 && c.g < 70 && c.b < 70; };
  EXPECT_GT(CountAround({e2.x, e2.y - 18}, 14, bright), 4);
  EXPECT_GT(CountAround({e7.x, e7.y - 10}, 8, dark), 3);
}

// Turning the camera changes no component's drawing flag, only where everything is seen from:
// the window still draws each frame of the turn.
TEST_F(WindowTest3D, TurningTheCameraIsDrawnFrameByFrame) {
  Frames(5);
  SDL_Point from = window.PixelOf({engine::Screen::width() * 0.2f, engine::Screen::height() * 0.8f});
  long shown = window.framesShown();
  PushButton(from, true);
  Frames(2);
  for (int i = 1; i <= 5; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = from.x + 20 * i;
    e.motion.y = from.y;
    SDL_PushEvent(&e);
    Frames(1);
  }
  EXPECT_GE(window.framesShown() - shown, 5);
  PushButton({from.x + 100, from.y}, false);
  Frames(3);
  shown = window.framesShown();
  Frames(5);
  EXPECT_EQ(window.framesShown(), shown);
}

}  // namespace
