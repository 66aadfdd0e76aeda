/*
 * Dresses a freshly built "Game" scene: squares, glyphs, meshes, markers, counters, settings
 * switches, result panel and music are hung on the objects that the PieceManager already holds.
 * AddGameSceneView finds that manager, sets the materials and a BoardLook with shared sprites,
 * then runs the Build functions in a fixed order. The order matters because BuildPieceLook needs
 * the white material and the square sprite, and BuildPromotionGlyphs needs the outline glyphs that
 * BuildPieceLook makes. Button and toggle callbacks hold engine::Ref handles and test them before
 * use, as the target may be gone by then.
 */
#include "scenes/game_scene_view.h"

#include <string>

#include "frame/localization.h"
#include "frame/localization_text.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_renderer.h"
#include "play/piece_manager.h"
#include "play/result_panel.h"
#include "scenes/board_look.h"
#include "scenes/game_scene.h"
#include "scenes/help_screen.h"
#include "scenes/piece_models.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace ui_kit;

// The origin is 3.5 squares from the middle on both axes: 3.5 * 0.4445 = 1.55575. That is the
// centre of a corner square, so the 8 x 8 board lies centred on its parent. Change both values
// together.
constexpr float kSquare = 0.4445f;
const Vector3 kOrigin{-1.55575f, 0, 1.55575f};
const Vector3 kFlat{90, 90, 0};  // a sprite lying face up, its top towards black

// Both tables are indexed by the integer value of ChessPieceType, because the code below casts
// freely between the two. A new order here or in the enum would put the wrong picture on a piece.
const char* const kSolid[6] = {"♟", "♜", "♞", "♝", "♛", "♚"};
const char* const kOutline[6] = {"♙", "♖", "♘", "♗", "♕", "♔"};

// The size is in world units: at 100 pixels per unit, 0.42 becomes a 42-pixel picture that covers
// 0.42 units, just inside a square of 0.4445.
std::shared_ptr<engine::Sprite> Glyph(const std::string& glyph, float units) {
  auto s = engine::Sprite::Create(glyph, {units * 100, units * 100}, 100);
  s->SetGlyph(glyph);
  return s;
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, Color c) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetColor(c);
  return m;
}

// The position is local to the parent. These layers lie only thousandths of a unit apart, so the
// sorting order settles what is drawn on top: 2D frame -20, squares -10, last move -6, dominance
// -5, selection -2, piece outline 1, move marker 5.
engine::SpriteRenderer* FlatSprite(const std::string& name, GameObject* parent, Vector3 pos,
                                   std::shared_ptr<engine::Sprite> sprite, Color color, int order) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalEulerAngles(kFlat);
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(std::move(sprite));
  sr->SetColor(color);
  sr->SetSortingOrder(order);
  return sr;
}

// Each of the 64 squares is made twice under the same name, as a sprite below board2D and as a
// mesh below board3D. Both take their place from GetPiecePos, so the two boards agree. The cells
// share one mesh and two materials, so a change to one of those shows on all squares that use it.
void BuildBoards(PieceManager& pm) {
  auto square = engine::Sprite::Create("Square", {kSquare * 100, kSquare * 100}, 100);
  auto lightMat = MakeMaterial("SquareLight", {0.92f, 0.84f, 0.68f, 1});
  auto darkMat = MakeMaterial("SquareDark", {0.56f, 0.38f, 0.24f, 1});
  auto squareMesh = MakeSquareMesh(kSquare, 0.06f);
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      // An odd sum is light: (0,0) gives 0 and is dark, (7,0) gives 7 and is light.
      bool light = (x + y) % 2 == 1;
      Vector3 pos = PieceManager::GetPiecePos(x, y, kOrigin);
      std::string name = "Square_X" + std::to_string(x) + "_Y" + std::to_string(y);
      FlatSprite(name, pm.board2D.get(), pos, square,
                 light ? Color{0.93f, 0.86f, 0.72f, 1} : Color{0.47f, 0.60f, 0.36f, 1}, -10);
      GameObject* cell = GameObject::Create(name, pm.board3D->transform());
      cell->transform()->SetLocalPosition(pos);
      cell->AddComponent<engine::MeshFilter>()->SetSharedMesh(squareMesh);
      auto* mr = cell->AddComponent<engine::MeshRenderer>();
      mr->SetSharedMaterial(light ? lightMat : darkMat);
      mr->SetSortingOrder(-50);
    }
  }
  GameObject* frame = GameObject::Create("Frame", pm.board3D->transform());
  frame->transform()->SetLocalPosition({0, -0.062f, 0});
  // The frame is 8.6 squares wide, which leaves a rim of 0.3 square on each side of the board.
  frame->AddComponent<engine::MeshFilter>()->SetSharedMesh(MakeSquareMesh(kSquare * 8.6f, 0.1f));
  auto* frameRenderer = frame->AddComponent<engine::MeshRenderer>();
  frameRenderer->SetSharedMaterial(MakeMaterial("Frame", {0.30f, 0.19f, 0.11f, 1}));
  frameRenderer->SetSortingOrder(-100);
  // The same 8.6 squares as the 3D frame, here in pixels: kSquare * 860 at 100 pixels per unit.
  FlatSprite("Frame2D", pm.board2D.get(), {0, -0.005f, 0},
             engine::Sprite::Create("Frame", {kSquare * 860, kSquare * 860}, 100), {0.25f, 0.2f, 0.16f, 1}, -20);
}

// Fills the glyph tables of the look, gives the 3D model templates their meshes and dresses the
// piece template. It needs pm.matWhite and look.square to be set already.
void BuildPieceLook(PieceManager& pm, BoardLook& look) {
  for (int t = 0; t < 6; ++t) {
    look.solidGlyphs[static_cast<std::size_t>(t)] = Glyph(kSolid[t], 0.42f);
    look.outlineGlyphs[static_cast<std::size_t>(t)] = Glyph(kOutline[t], 0.42f);
    // The model list may be short or have empty entries; such a type still gets its glyphs but no
    // mesh.
    if (static_cast<std::size_t>(t) < pm.chessModel.size() && pm.chessModel[static_cast<std::size_t>(t)]) {
      GameObject* model = pm.chessModel[static_cast<std::size_t>(t)].get();
      model->AddComponent<engine::MeshFilter>()->SetSharedMesh(MakePieceMesh(static_cast<ChessPieceType>(t)));
      model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(pm.matWhite);
      // Has to follow the AddComponent above, so that the new renderer is there to be found.
      if (auto* cm = model->GetComponent<ChessModel>()) cm->FindRenderers();
    }
  }
  // Both sides get the same solid pictures, so the sprite alone does not tell white from black.
  pm.chess2DSpritePlayer.assign(look.solidGlyphs.begin(), look.solidGlyphs.end());
  pm.chess2DSpriteEnemy.assign(look.solidGlyphs.begin(), look.solidGlyphs.end());
  Piece* piece = pm.pieceOriginal.get();
  auto* sr = piece->sprite2D->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(look.solidGlyphs[0]);
  piece->sprite2D->transform()->SetLocalPosition({0, 0.02f, 0});
  // The outline is a child of the glyph, so it inherits the glyph's position and rotation and
  // needs none of its own. Order 1 draws it over the solid shape.
  GameObject* outline = GameObject::Create("Outline", piece->sprite2D->transform());
  auto* osr = outline->AddComponent<engine::SpriteRenderer>();
  osr->SetSprite(look.outlineGlyphs[0]);
  osr->SetColor(Color::black());
  osr->SetSortingOrder(1);
  auto* sel = piece->selectEffect->AddComponent<engine::SpriteRenderer>();
  sel->SetSprite(look.square);
  sel->SetSortingOrder(-2);
  // Lower than the glyph's 0.02 but above the board, so the highlight stays under the piece.
  piece->selectEffect->transform()->SetLocalPosition({0, 0.012f, 0});
}

void BuildMarkers(PieceManager& pm, BoardLook& look) {
  // The marker's picture goes on a child that is laid flat, which leaves the template's own
  // rotation alone. The dominance and last-move objects below carry the renderer themselves and so
  // are turned themselves.
  FlatSprite("Marker", pm.moveEffectOriginal->gameObject(), {0, 0.03f, 0}, look.moveGlyph, Color::white(), 5);
  GameObject* dom = pm.dominanceEffectOriginal->gameObject();
  dom->transform()->SetLocalEulerAngles(kFlat);
  auto* dsr = dom->AddComponent<engine::SpriteRenderer>();
  dsr->SetSprite(look.square);
  dsr->SetSortingOrder(-5);
  for (auto* prev : {pm.prevMoveEffectPiece1.get(), pm.prevMoveEffectPiece2.get()}) {
    if (!prev) continue;
    prev->transform()->SetLocalEulerAngles(kFlat);
    auto* p = prev->AddComponent<engine::SpriteRenderer>();
    p->SetSprite(look.square);
    // Yellow at 35% opacity lets the square's colour show through. With order -6 it also stays
    // under a dominance tint on the same square.
    p->SetColor({1, 0.9f, 0.2f, 0.35f});
    p->SetSortingOrder(-6);
  }
}

void BuildTagsAndCounters(PieceManager& pm) {
  // Tag pictures: the player's tag takes the white one when the player holds white.
  auto tag = [](const char* name, const char* file) {
    auto s = engine::Sprite::Create(std::make_shared<engine::Texture2D>(name, 8, 8, file));
    return s;
  };
  pm.playerTagSprite = tag("TagWhite", "pictures/tag_white.bmp");
  pm.enemyTagSprite = tag("TagBlack", "pictures/tag_black.bmp");
  for (auto* image : {pm.playerNameTag.get(), pm.enemyNameTag.get()})
    if (image) image->SetColor(Color::white());
  // Counters: a blank for none, then the count.
  pm.numSpriteList.clear();
  // The index is the count itself: entry 0 is the blank and entry 3 is "×3". The list ends at 9,
  // so it has ten entries.
  pm.numSpriteList.push_back(Glyph(" ", 0.6f));
  for (int n = 1; n <= 9; ++n) pm.numSpriteList.push_back(Glyph("×" + std::to_string(n), 0.6f));
  auto decorate = [&](const std::vector<PieceCount*>& list, bool white) {
    // The position in the list is taken as the piece type, as in kSolid; the bound of 6 keeps a
    // longer list from reading past that table. Counters that are gone or have no image are
    // skipped.
    for (std::size_t t = 0; t < list.size() && t < 6; ++t) {
      PieceCount* count = list[t];
      if (!engine::IsAlive(count) || !count->countImage) continue;
      count->countImage->SetColor({0.92f, 0.92f, 0.92f, 1});
      count->countImage->SetSprite(pm.numSpriteList[0]);
      // The piece picture sits 48 to the left of the counter's middle, so that the number beside
      // it stays readable.
      engine::Image* glyph = MakeImage("Glyph", count->gameObject(), {0.5f, 0.5f}, {-48, 0}, {56, 56},
                                       white ? Color::white() : Color{0.05f, 0.05f, 0.05f, 1});
      glyph->SetSprite(Glyph(kSolid[t], 0.56f));
      glyph->SetRaycastTarget(false);
    }
  };
  decorate(pm.whitePieceCountList, true);
  decorate(pm.blackPieceCountList, false);
}

void BuildPromotionGlyphs(PieceManager& pm, BoardLook& look) {
  // The order of the buttons, which is not the order of the glyph tables. Button 1 is the rook, so
  // its picture is looked up through the enum value and not through the loop index.
  const ChessPieceType kinds[4] = {ChessPieceType::Queen, ChessPieceType::Rook, ChessPieceType::Bishop,
                                   ChessPieceType::Knight};
  for (std::size_t i = 0; i < pm.promotionButtonList.size() && i < 4; ++i) {
    engine::Button* button = pm.promotionButtonList[i].get();
    if (!button) continue;
    // The text is emptied because the glyph takes its place on the button.
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->SetText("");
    engine::Image* glyph = MakeImage("Glyph", button->gameObject(), {0.5f, 0.5f}, {0, 0}, {170, 170}, Color::black());
    glyph->SetSprite(look.outlineGlyphs[static_cast<std::size_t>(kinds[i])]);
    glyph->SetRaycastTarget(false);
  }
}

// Does nothing without a settings manager and its window. The three option toggles are used below
// without a null check, so they must exist once AddOptionSwitches has run.
void BuildSettings(PieceManager& pm) {
  SettingManager* sm = pm.settingManager.get();
  if (!sm || !sm->activeObject) return;
  GameObject* window = sm->activeObject.get();
  // Opaque, so the board does not show through the switches.
  if (auto* bg = window->GetComponent<engine::Image>()) bg->SetColor({0.12f, 0.13f, 0.16f, 1});
  // The label is changed through its localization key, so that it follows the language; "t16" is
  // also the key of the close buttons in the game setting scene.
  if (engine::Transform* close = window->transform()->Find("SettingCloseButton"))
    if (auto* label = close->gameObject()->GetComponentInChildren<LocalizationText>(true)) label->key = "t16";
  AddOptionSwitches(sm, window);
  engine::Ref<SettingManager> ref(sm);
  engine::Ref<PieceManager> pmRef(&pm);
  // The board follows the new settings at once.
  sm->toggleMode2D->onValueChanged().AddListener([pmRef](bool) {
    if (pmRef) pmRef->SetDimension();
  });
  sm->toggleMark->onValueChanged().AddListener([pmRef](bool) {
    if (pmRef) pmRef->SetMark();
  });
  sm->toggleDominance->onValueChanged().AddListener([pmRef](bool) {
    if (pmRef) pmRef->SetDominance();
  });
  // The footer's own buttons change some of these settings too, so the switches are read again
  // each time the window opens.
  for (auto& footer : pm.footerButtons) {
    // A footer may be empty, lack a SettingButton or have one without a Button component; in each
    // case it is passed over.
    engine::Transform* open = footer ? footer->transform()->Find("SettingButton") : nullptr;
    if (auto* button = open ? open->gameObject()->GetComponent<engine::Button>() : nullptr)
      button->onClick().AddListener([ref] {
        if (ref) ref->Init();
      });
  }
}

void BuildResultPanel(PieceManager& pm, BoardLook& look) {
  if (!pm.changeResultUI) return;
  // The object is fetched before the component is destroyed, because it is reached through that
  // component. Destroying the component leaves the object and its children in place for the new
  // ResultPanel.
  GameObject* panel = pm.changeResultUI->gameObject();
  // The panel's full behaviour replaces the controller scene's placeholder.
  engine::Destroy(pm.changeResultUI.get());
  auto* result = panel->AddComponent<ResultPanel>();
  // The manager must point to the new component, or it would go on using the one just destroyed.
  pm.changeResultUI = result;
  if (auto* bg = panel->GetComponent<engine::Image>()) bg->SetColor({0.12f, 0.13f, 0.16f, 0.98f});
  for (int r = 0; r < 3; ++r) {
    static const char* const pictures[3] = {"♔", "♚", "½"};
    result->resultImages.push_back(Glyph(pictures[r], 1.2f));
  }
  // Made before the result image so that the glow lies behind it; both are centred on the same
  // point.
  result->lightUIObject = MakeImage("Light", panel, {0.5f, 1}, {0, -170}, {760, 220}, {1, 0.85f, 0.3f, 0.35f})
                              ->gameObject();
  result->resultImageObj = MakeImage("ResultImage", panel, {0.5f, 1}, {0, -170}, {200, 200}, {1, 0.92f, 0.6f, 1});
  result->resultImageObj->SetRaycastTarget(false);
  result->resultTextObj = MakeText("Reason", panel, {0.5f, 1}, {0, -340}, {860, 100}, "", 56);
  engine::Ref<ResultPanel> ref(result);
  result->retryButton = MakeButton("RetryButton", panel, {0.5f, 0}, {0, 420}, {620, 120}, "t82", [ref] {
                          if (ref) ref->ClickRetry();
                        })->gameObject();
  engine::Ref<PieceManager> pmRef(&pm);
  result->kifuSaveButtonObject =
      MakeButton("KifuSaveButton", panel, {0.5f, 0}, {0, 280}, {620, 120}, "t83", [pmRef, ref] {
        if (!pmRef) return;
        // The record's title is the translated "t2" text, a space and the play count, for example
        // the text followed by " 12".
        pmRef->SaveKifu(Localization::GetText("t2") + " " + std::to_string(SaveData::PlayCount()));
        // The save button goes away only once a slot above 0 is reported. Otherwise it stays, and
        // the player can press it again.
        if (pmRef->lastSavedSlot > 0 && ref) {
          ref->HideSaveButton();
          if (ref->kifuSaveButtonObject) ref->kifuSaveButtonObject->SetActive(false);
        }
      })->gameObject();
  engine::Button* title = MakeButton("TitleButton", panel, {0.5f, 0}, {0, 140}, {620, 120}, "t34", [ref] {
    if (ref) ref->ClickTitle();
  });
  result->titleButton = title->gameObject();
  result->titleButtonText = title->GetComponentInChildren<LocalizationText>(true);
  // The same object as the save button, so switching off either one hides both.
  result->backButton = result->kifuSaveButtonObject;
  (void)look;
}

}  // namespace

// Works on the first PieceManager found and leaves the scene untouched if there is none. The
// sprites, materials and BoardLook must be set up before the Build calls that read them.
void AddGameSceneView() {
  auto all = engine::Engine::Current().FindAll<PieceManager>();
  if (all.empty()) return;
  PieceManager& pm = *all.front();
  // For flat sprites below the board, this -90 about y cancels the 90 in kFlat, so their pictures
  // come out upright and not lying on their side.
  if (GameObject* board = GameObject::Find("Board")) board->transform()->SetLocalEulerAngles({0, -90, 0});
  if (pm.directionalLight) pm.directionalLight->transform()->SetLocalEulerAngles({55, -35, 0});
  if (pm.mainCamera) {
    pm.mainCamera->SetBackgroundColor({0.16f, 0.18f, 0.22f, 1});
    pm.mainCamera->SetNearClipPlane(0.1f);
    // Wide enough that the near rank fits a portrait screen.
    pm.mainCamera->SetFieldOfView(68);
  }

  GameObject* lookObject = GameObject::Create("BoardLook");
  auto* look = lookObject->AddComponent<BoardLook>();
  look->pieceManager = &pm;
  auto white = MakeMaterial("White", {0.95f, 0.93f, 0.88f, 1});
  auto black = MakeMaterial("Black", {0.22f, 0.2f, 0.2f, 1});
  // Each side's two slots share one material object, so recolouring one recolours the other.
  pm.matWhite = pm.matWhiteNone = white;
  pm.matBlack = pm.matBlackNone = black;
  look->moveGlyph = Glyph("●", kSquare);
  look->attackGlyph = Glyph("○", kSquare);
  look->square = engine::Sprite::Create("Square", {kSquare * 100, kSquare * 100}, 100);
  BuildBoards(pm);
  BuildPieceLook(pm, *look);
  BuildMarkers(pm, *look);
  BuildTagsAndCounters(pm);
  BuildPromotionGlyphs(pm, *look);
  BuildSettings(pm);
  BuildResultPanel(pm, *look);

  auto* music = GameObject::Create("Music")->AddComponent<PlaySound>();
  music->_bgm = true;
  music->_name = "bgm_game";
  music->_onEnable = true;
  // Adding the component to an active object already enables it, before the fields above are set.
  // Switching it off and on runs the enable step again with the name and flags in place.
  music->SetEnabled(false);
  music->SetEnabled(true);
}

void BuildGameSceneWithView() {
  BuildGameScene();
  AddGameSceneView();
}

// Registers the dressed builder under the name "Game", so that loading the scene runs both steps.
void RegisterGameSceneWithView(int buildIndex) {
  engine::SceneManager::RegisterScene("Game", buildIndex, BuildGameSceneWithView);
}

}  // namespace scenes
