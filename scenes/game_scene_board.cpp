// The board side of the scene "Game": camera, boards, piece and marker templates, models.
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/sprite_renderer.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_parts.h"
#include "scenes/piece_models.h"

namespace scenes::game_parts {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kSquare = PieceManager::ModelSize;
// The a1 corner: the piece template's place, from which every square is laid out.
const Vector3 kOrigin{-1.55575f, 0, 1.55575f};
// A picture lying face up on the board, its top towards black.
const Vector3 kFlat{90, 90, 0};

// A null parent makes a root object of the scene, as the light and the camera pivot need.
GameObject* Child(const char* name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->SetActive(active);
  return g;
}

// The layer matters as much as the box: the controller's hitMask is built from the piece and
// marker layers, so a collider on another layer is not in it. The centre is relative to the object
// itself.
void AddBox(GameObject* g, int layer, Vector3 size, Vector3 centre = {}) {
  g->SetLayer(layer);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, Color c) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetColor(c);
  return m;
}

// Ground pictures (negative orders) are drawn in order under everything standing on the board.
engine::SpriteRenderer* FlatPicture(const char* name, GameObject* parent, Vector3 pos,
                                    std::shared_ptr<engine::Sprite> sprite, Color color, int order,
                                    Vector3 lie = kFlat) {
  return MakeSpriteObject(name, parent, pos, std::move(sprite), color, order, lie);
}

// One picture for the flat board and one mesh for the solid one: the squares never change.
void BuildSquares(PieceManager& pm, const BoardPictures& pictures) {
  FlatPicture("Squares2D", pm.board2D.get(), {}, pictures.board, Color::white(), -10);
  // The frame picture is kSquare * 860 pixels at 100 pixels a unit, so 8.6 squares wide, which
  // leaves a rim of 0.3 squares on each side of the eight. It lies a little lower and has order
  // -20 against -10, so the squares cover its middle.
  FlatPicture("Frame2D", pm.board2D.get(), {0, -0.005f, 0},
              engine::Sprite::Create("Frame", {kSquare * 860, kSquare * 860}, 100), {0.25f, 0.2f, 0.16f, 1}, -20);
  GameObject* squares = Child("Squares3D", pm.board3D.get());
  squares->AddComponent<engine::MeshFilter>()->SetSharedMesh(
      MakeBoardMesh(kSquare, 0.06f, {0.92f, 0.84f, 0.68f, 1}, {0.56f, 0.38f, 0.24f, 1}));
  squares->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MakeMaterial("Squares", Color::white()));
  // Orders -100 for the frame and -50 for the squares put the solid board before the ground
  // pictures, which run from -20 up to -2. Move effects, selection and dominance marks are
  // therefore drawn over it.
  squares->GetComponent<engine::MeshRenderer>()->SetSortingOrder(-50);
  GameObject* frame = Child("Frame", pm.board3D.get());
  frame->transform()->SetLocalPosition({0, -0.062f, 0});
  frame->AddComponent<engine::MeshFilter>()->SetSharedMesh(MakeSquareMesh(kSquare * 8.6f, 0.1f));
  auto* frameRenderer = frame->AddComponent<engine::MeshRenderer>();
  frameRenderer->SetSharedMaterial(MakeMaterial("Frame", {0.30f, 0.19f, 0.11f, 1}));
  frameRenderer->SetSortingOrder(-100);
}

void BuildModels(PieceManager& pm, GameObject* board) {
  // Each pair of fields shares one material object, so a colour set through matWhite shows on
  // matWhiteNone as well, and the same goes for black.
  pm.matWhite = pm.matWhiteNone = MakeMaterial("White", {0.95f, 0.93f, 0.88f, 1});
  pm.matBlack = pm.matBlackNone = MakeMaterial("Black", {0.22f, 0.2f, 0.2f, 1});
  // One model is pushed for each type in enum order, so chessModel[t] is the model of type t as
  // long as the list was empty before. Skipping a type here would shift the ones after it.
  for (int t = 0; t < static_cast<int>(ChessPieceType::Max); ++t) {
    auto type = static_cast<ChessPieceType>(t);
    // The models stay inactive because they are patterns to take from, not pieces on the board.
    // They start with the white material whatever side will use them.
    GameObject* model = Child(("Model_" + PieceTypeName(type)).c_str(), board, false);
    model->AddComponent<engine::MeshFilter>()->SetSharedMesh(MakePieceMesh(type));
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(pm.matWhite);
    auto* cm = model->AddComponent<ChessModel>();
    cm->modelType = type;
    // Called after the MeshRenderer has been added, since before that there would be no renderer
    // to find.
    cm->FindRenderers();
    pm.chessModel.push_back(model);
  }
}

// Builds the pattern for a piece with both looks on one object: an empty "Model" child for the
// solid view and a flat picture for the 2D view. The first white picture only fills the slot until
// a real one is set.
Piece* BuildPieceTemplate(PieceManager& pm, GameObject* pieces, const BoardPictures& pictures) {
  GameObject* g = Child("Piece", pieces);
  g->transform()->SetLocalPosition(kOrigin);
  auto* piece = g->AddComponent<Piece>();
  piece->animator = Child("Model", g);
  piece->sprite2D = FlatPicture("Sprite2D", g, {0, 0.02f, 0}, pictures.white[0], Color::white(), 0);
  // Lower than the piece picture (0.012 against 0.02) and of order -2 against 0, so the selection
  // mark shows around the piece and not across it.
  piece->selectEffect = FlatPicture("SelectEffect", g, {0, 0.012f, 0}, pictures.select, Color::white(), -2,
                                    {90, 0, 0});
  piece->selectEffect->gameObject()->SetActive(false);
  // About the model's body, so a slanted view's touch lands on what it is seen on.
  AddBox(g, kPieceLayer, {0.34f, 0.28f, 0.34f}, {0, 0.14f, 0});
  pm.chess2DSpritePlayer.assign(pictures.white.begin(), pictures.white.end());
  pm.chess2DSpriteEnemy.assign(pictures.black.begin(), pictures.black.end());
  return piece;
}

// Makes a marker's root at the a1 corner, raised by 0.01. Heights given to its children add to
// that: the move picture at 0.03 ends up 0.04 above the board's zero.
template <class T>
T* MarkerTemplate(const char* name, GameObject* markers) {
  GameObject* g = Child(name, markers);
  g->transform()->SetLocalPosition({kOrigin.x, 0.01f, kOrigin.z});
  return g->AddComponent<T>();
}

void BuildMarkers(PieceManager& pm, GameObject* markers, const BoardPictures& pictures) {
  auto* move = MarkerTemplate<MoveEffect>("MoveEffect", markers);
  // Flat on its square, so a slanted view's touch lands on the square it is seen on.
  AddBox(move->gameObject(), kMarkerLayer, {0.44f, 0.04f, 0.44f}, {0, 0.02f, 0});
  // Order 5 is above the 0 of the piece pictures, so the mark for a capture stays visible on an
  // occupied square in the flat view.
  move->spriteRenderer = FlatPicture("Marker", move->gameObject(), {0, 0.03f, 0}, pictures.move, Color::white(), 5);
  move->moveSprite = pictures.move;
  move->attackSprite = pictures.attack;
  pm.moveEffectOriginal = move;

  auto* dominance = MarkerTemplate<DominanceEffect>("DominanceEffect", markers);
  // Here the renderer sits on the marker's root and not on a child, so the root itself has to be
  // turned to lie flat.
  dominance->transform()->SetLocalEulerAngles(kFlat);
  dominance->spriteRenderer = dominance->gameObject()->AddComponent<engine::SpriteRenderer>();
  dominance->spriteRenderer->SetSortingOrder(-5);
  dominance->dominanceSpriteList.assign(pictures.dominance.begin(), pictures.dominance.end());
  pm.dominanceEffectOriginal = dominance;

  auto* knight = MarkerTemplate<KnightEffect>("KnightEffect", markers);
  knight->spriteRenderer = FlatPicture("Mass", knight->gameObject(), {0, 0.004f, 0}, nullptr, Color::white(), -4);
  // At 100 pixels a unit a sprite of kSquare * 100 pixels covers exactly one square. The "Mass"
  // child starts without a sprite, and these two are kept on the effect to be put into it.
  knight->colorMassSprite = engine::Sprite::Create("KnightColorMass", {kSquare * 100, kSquare * 100}, 100);
  knight->moveNgMassSprite = engine::Sprite::Create("KnightMoveNgMass", {kSquare * 100, kSquare * 100}, 100);
  pm.knightEffectOriginal = knight;
  // Walks over the addresses of the two controller fields, so one body fills both, and the address
  // also decides the name. Order -6 keeps these squares under the dominance (-5) and knight (-4)
  // marks.
  for (auto* prev : {&pm.prevMoveEffectPiece1, &pm.prevMoveEffectPiece2}) {
    const char* name = prev == &pm.prevMoveEffectPiece1 ? "PrevMove1" : "PrevMove2";
    engine::SpriteRenderer* r = FlatPicture(name, markers, {}, pictures.square, {1, 0.9f, 0.2f, 0.35f}, -6);
    r->gameObject()->SetActive(false);
    *prev = r->gameObject();
  }
}

}  // namespace

void BuildCamera(PieceManager& pm) {
  GameObject* light = Child("Directional Light", nullptr);
  light->transform()->SetLocalEulerAngles({55, -35, 0});
  // The pivot stays at the centre of the board and the camera hangs 5.9 behind it, so turning the
  // pivot swings the camera round the board at a constant distance. At a pitch of 45 degrees it
  // starts about 4.17 up and 4.17 back.
  GameObject* pivot = Child("CameraPivot", nullptr);
  pivot->transform()->SetLocalEulerAngles({45, 0, 0});
  GameObject* mount = Child("CameraMount", pivot);
  mount->transform()->SetLocalPosition({0, 0, -5.9f});
  GameObject* cameraObject = Child("Main Camera", mount);
  cameraObject->SetTag("MainCamera");
  auto* orbit = pivot->AddComponent<ObservationCamera>();
  orbit->camera = cameraObject;
  orbit->use = true;
  // A pinch of a few hundred pixels moves the camera by about a board's width.
  orbit->pinchZoomSpeed = 0.1f;
  pm.observationCamera = orbit;
  pm.cameraFixObject = mount;
  pm.directionalLight = light;
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0.16f, 0.18f, 0.22f, 1});
  camera->SetNearClipPlane(0.1f);
  // Wide enough that the near rank fits a portrait screen.
  camera->SetFieldOfView(68);
  pm.mainCamera = camera;
  int mask = engine::LayerMask::GetMask({"Piece", "Marker"});
  // If the layer names give no mask, it is built from the layer numbers instead: bits 8 and 9, 256
  // + 512 = 768. A mask of 0 would let no touch hit anything.
  pm.hitMask = mask != 0 ? mask : (1 << kPieceLayer) | (1 << kMarkerLayer);
}

// board2D and board3D must be set before BuildSquares, which takes them from the controller as
// parents. Everything hangs under the board object and so follows its turn of -90 degrees.
void BuildBoard(PieceManager& pm, GameObject* board, const BoardPictures& pictures) {
  GameObject* pieces = Child("Pieces", board);
  GameObject* markers = Child("Markers", board);
  pm.board3D = Child("Board3D", board);
  pm.board2D = Child("Board2D", board);
  BuildSquares(pm, pictures);
  pm.pieceOriginal = BuildPieceTemplate(pm, pieces, pictures);
  BuildMarkers(pm, markers, pictures);
  BuildModels(pm, board);
}

}  // namespace scenes::game_parts
