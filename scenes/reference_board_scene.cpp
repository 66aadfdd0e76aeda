/*
 * Builds a playable 2D board from sprites and wires it to its camera, buttons and dialogs.
 * BuildReferenceBoardScene fills a ReferenceBoardSetup with the pictures, camera, move log and
 * dialog templates, and then NewBoard creates the board and copies those references into its
 * script. The buttons keep no pointer to a board: OnBoard looks up the current one at each press,
 * so they go on working after the menu has replaced it. The menu's own buttons find the setup
 * object by name and ask it for a board in the chosen mode.
 */
#include "scenes/reference_board_scene.h"

#include <string>

#include "chess/cg_global.h"
#include "frame/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_build.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Mode = cgChessBoardScript::BoardMode;

// These names are lookup keys as well as labels: the current board, the setup object and the shown
// menu are all found through them. Another object with the same name in the scene could be found
// instead.
constexpr const char* kBoardName = "Board";
constexpr const char* kSetupName = "ReferenceBoardSetup";
constexpr const char* kMenuName = "MainMenu";
// The board's pictures are made for squares of this size.
constexpr float kSquare = 0.4445f;
const Color kLight{0.92f, 0.84f, 0.68f, 1};
const Color kDark{0.56f, 0.38f, 0.24f, 1};
const Color kFrame{0.25f, 0.2f, 0.16f, 1};
// Half the view's height: the board with the captured pieces beside it on either side (x up to
// 3.5 in both orientations) fits a portrait screen.
constexpr float kViewHalfHeight = 6.4f;
const Vector3 kCameraPlace{0, 0, -10};

// Returns the first sound effect with this name, or null if the pool has none; empty entries are
// skipped. A board can thus end up with a null sound.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  for (const auto& clip : SoundManager::Pool().Se())
    if (clip && clip->name == name) return clip;
  return nullptr;
}

void BuildSquares(GameObject* board, const BoardPictures& pictures) {
  GameObject* squares = GameObject::Create("Squares", board->transform());
  for (int i = 0; i < 64; ++i) {
    const int file = i % 8, row = i / 8;
    // Index 0 is the top left square and 63 the bottom right. Index 56 gives file 0, row 7, so a1
    // lands at x = -3.5 and y = -3.5 squares. SquareNames has to run in the same order, or names
    // and places part.
    const Vector3 at{(static_cast<float>(file) - 3.5f) * kSquare, (3.5f - static_cast<float>(row)) * kSquare, 0};
    const std::string& name = cgGlobal::SquareNames[static_cast<std::size_t>(i)];
    // a1 (row 7, file 0) is dark.
    const bool dark = (file + row) % 2 == 1;
    engine::SpriteRenderer* r = MakeSpriteObject(name, squares, at, pictures.square, dark ? kDark : kLight, -10);
    auto* square = r->gameObject()->AddComponent<cgSquareScript>();
    square->uniqueName = name;
  }
}

void BuildPieces(GameObject* board, const BoardPictures& pictures) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // Lists twelve sprites by signed type with 0 left out: black from kind 6 down to 1, then white
  // from 1 up to 6. Type -6 is at entry 0, -1 at 5, 1 at 6 and 6 at 11. Code that picks from the
  // list depends on this order.
  for (int t = -6; t <= 6; ++t) {
    if (t == 0) continue;
    const auto kind = static_cast<std::size_t>((t < 0 ? -t : t) - 1);
    sprites.push_back(t < 0 ? pictures.black[kind] : pictures.white[kind]);
  }
  GameObject* pieces = GameObject::Create("Pieces", board->transform());
  for (int i = 0; i < 32; ++i) {
    // The 32 pieces start alike, at the same place and with the same picture. Each gets the full
    // sprite list, so it can be shown as either colour and any kind.
    engine::SpriteRenderer* r =
        MakeSpriteObject("Piece" + std::to_string(i), pieces, {}, pictures.white[0], Color::white(), 0);
    auto* box = r->gameObject()->AddComponent<engine::BoxCollider>();
    // A tenth smaller than the square, so the boxes of pieces on neighbouring squares do not
    // touch.
    box->SetSize({kSquare * 0.9f, kSquare * 0.9f, 0.1f});
    auto* piece = r->gameObject()->AddComponent<cgChessPieceScript>();
    piece->sprites = sprites;
  }
}

void BuildCamera(ReferenceBoardSetup& setup) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition(kCameraPlace);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  // On a 9:16 screen the half width is 6.4 * 9 / 16 = 3.6, just over the 3.5 needed at the sides.
  // A narrower screen would cut into the captured pieces.
  camera->SetOrthographicSize(kViewHalfHeight);
  camera->SetBackgroundColor({0.16f, 0.18f, 0.22f, 1});
  setup.camera = go;
}

// A full-screen dimmed layer with a window in its middle; inactive, copied when shown.
GameObject* DialogTemplate(const std::string& name, GameObject* canvas, Vector2 size, GameObject*& window) {
  GameObject* layer = ui_kit::MakeStretch(name, canvas)->gameObject();
  layer->AddComponent<engine::Image>()->SetColor(ui_kit::palette::dim);
  window = ui_kit::MakeImage("Window", layer, {0.5f, 0.5f}, {0, 0}, size, ui_kit::palette::panel)->gameObject();
  layer->SetActive(false);
  return layer;
}

// Runs a command on the board that exists at the moment of the press, and does nothing when there
// is none, as while the menu is up.
void OnBoard(void (cgChessBoardScript::*command)()) {
  if (cgChessBoardScript* board = CurrentReferenceBoard()) (board->*command)();
}

void BuildTemplates(ReferenceBoardSetup& setup, GameObject* canvas) {
  using ui_kit::MakeButton;
  GameObject* window = nullptr;
  GameObject* over = DialogTemplate("GameOver", canvas, {800, 600}, window);
  ui_kit::MakeText("Title", window, {0.5f, 1}, {0, -90}, {700, 100}, "", 64, ui_kit::palette::text,
                   engine::TextAnchor::MiddleCenter, "Game over");
  ui_kit::MakeText("Result", window, {0.5f, 1}, {0, -200}, {700, 90}, "", 52);
  // These callbacks capture nothing, so a copy of the dialog works just like the template and acts
  // on whichever board is current.
  MakeButton("GameOverResetButton", window, {0.5f, 0}, {-190, 110}, {340, 120}, "",
             [] { OnBoard(&cgChessBoardScript::ResetBoard); }, "New game");
  MakeButton("GameOverMenuButton", window, {0.5f, 0}, {190, 110}, {340, 120}, "",
             [] { OnBoard(&cgChessBoardScript::MainMenu); }, "Main menu");
  setup.gameOverTemplate = over;

  // The call points window at the new dialog, so everything for the game-over window has to be
  // added before it.
  GameObject* menu = DialogTemplate(kMenuName, canvas, {800, 760}, window);
  ui_kit::MakeText("Title", window, {0.5f, 1}, {0, -90}, {700, 100}, "", 64, ui_kit::palette::text,
                   engine::TextAnchor::MiddleCenter, "Reference board");
  const std::pair<const char*, Mode> choices[] = {{"PlayerVsPlayerButton", Mode::PlayerVsPlayer},
                                                  {"PlayerVsEngineButton", Mode::PlayerVsEngine},
                                                  {"EngineVsPlayerButton", Mode::EngineVsPlayer}};
  const char* labels[] = {"Player vs player", "Player vs engine", "Engine vs player"};
  for (int i = 0; i < 3; ++i) {
    const Mode mode = choices[i].second;
    // The mode is captured by value, so each button keeps its own. A press removes the shown menu
    // and then asks the setup object, found by name, for the board.
    MakeButton(choices[i].first, window, {0.5f, 1}, {0, -250.0f - 150 * static_cast<float>(i)}, {600, 120}, "",
               [mode] {
                 // The shown menu is the template's copy; the template itself stays inactive.
                 if (GameObject* shown = GameObject::Find(std::string(kMenuName) + "(Clone)")) engine::Destroy(shown);
                 if (GameObject* g = GameObject::Find(kSetupName))
                   if (auto* setup = g->GetComponent<ReferenceBoardSetup>()) setup->NewBoard(mode);
               },
               labels[i]);
  }
  setup.mainMenuTemplate = menu;
}

void BuildHud(ReferenceBoardSetup& setup, GameObject* canvas) {
  setup.moveLog = ui_kit::MakeText("MoveLog", canvas, {0.5f, 1}, {0, -120}, {1000, 160}, "", 44, ui_kit::palette::text,
                                   engine::TextAnchor::UpperLeft, "Moves: \n");
  struct Command {
    const char* name;
    const char* label;
    void (cgChessBoardScript::*run)();
  };
  const Command commands[] = {{"TakeBackButton", "Take back", &cgChessBoardScript::RevertLastMove},
                              {"FlipButton", "Flip", &cgChessBoardScript::FlipBoard},
                              {"SuggestButton", "Hint", &cgChessBoardScript::SuggestMove},
                              {"ResetButton", "Reset", &cgChessBoardScript::ResetBoard},
                              {"MenuButton", "Menu", &cgChessBoardScript::MainMenu}};
  for (int i = 0; i < 5; ++i) {
    const Command c = commands[i];
    // Centres lie 210 apart, from -420 to 420, and a width of 190 leaves gaps of 20. The command
    // is copied into the callback because c ends with the loop pass.
    ui_kit::MakeButton(c.name, canvas, {0.5f, 0}, {-420.0f + 210 * static_cast<float>(i), 120}, {190, 120}, "",
                       [run = c.run] { OnBoard(run); }, c.label, 36);
  }
}

}  // namespace

// Does not remove an earlier board: that one must be gone first, or two objects would answer to
// the same name. Without pictures it returns null before anything is created.
cgChessBoardScript* ReferenceBoardSetup::NewBoard(Mode mode) {
  if (!pictures) return nullptr;
  // A new board starts the right way up.
  if (camera) {
    camera->transform()->SetPosition(kCameraPlace);
    camera->transform()->SetRotation({});
  }
  GameObject* go = GameObject::Create(kBoardName);
  // Made without a sprite; the frame is set further down, once the script that holds both versions
  // exists.
  MakeSpriteObject("Border", go, {0, 0, 0.01f}, nullptr, kFrame, -20);
  BuildSquares(go, *pictures);
  BuildPieces(go, *pictures);
  go->AddComponent<cgAlphaBetaEngine>();
  // The script starts in the next frame, so the fields set below are in place by then. Set them in
  // this same call, not later.
  auto* board = go->AddComponent<cgChessBoardScript>();
  board->Mode = mode;
  board->moveSound = Clip("chess_piece_plastic_3");
  board->checkSound = Clip("put2");
  board->winSound = Clip("result2");
  board->loseSound = Clip("cancel2");
  board->moveLog = moveLog;
  // The two orientations share a plain frame; the board turns under it.
  const Vector2 frameSize{kSquare * 860, kSquare * 860};
  board->borderUnflipped = engine::Sprite::Create("BorderUnflipped", frameSize, 100);
  board->borderFlipped = engine::Sprite::Create("BorderFlipped", frameSize, 100);
  board->border = go->transform()->Find("Border")->gameObject()->GetComponent<engine::SpriteRenderer>();
  board->border->SetSprite(board->borderUnflipped);
  board->flipTarget = camera;
  board->GameOverTemplate = gameOverTemplate;
  board->MainMenuTemplate = mainMenuTemplate;
  return board;
}

cgChessBoardScript* CurrentReferenceBoard() {
  GameObject* g = GameObject::Find(kBoardName);
  return g ? g->GetComponent<cgChessBoardScript>() : nullptr;
}

void BuildReferenceBoardScene() {
  auto* setup = GameObject::Create(kSetupName)->AddComponent<ReferenceBoardSetup>();
  // Loaded once per scene; later boards from the menu reuse the same pictures.
  setup->pictures = std::make_shared<BoardPictures>(BoardPictures::Load());
  BuildCamera(*setup);
  GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  BuildHud(*setup, canvas);
  BuildTemplates(*setup, canvas);
  // Comes last because NewBoard copies the camera, move log and templates as they stand at the
  // time of the call. The scene opens straight into a game, without the menu.
  setup->NewBoard(Mode::PlayerVsEngine);
}

void RegisterReferenceBoardScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kReferenceBoard, buildIndex, BuildReferenceBoardScene);
}

}  // namespace scenes
