#pragma once

// The visible parts of the board: pieces, square markers, dominance markers, capture counters,
// the move animation and the 3D model holder. Each draws through the renderers on its own
// objects; shown or hidden is the scene object's active flag, so hidden markers take no touches.

#include <functional>
#include <memory>
#include <vector>

#include "frame/piece_kinds.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/math.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/ui_graphic.h"

// Holds one 3D model: which kind it shows and its renderer's materials.
class ChessModel : public engine::Cloneable<ChessModel> {
 public:
  ChessPieceType modelType = ChessPieceType::Pawn;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;
  bool matSet = false;

  // The shared materials become [first, second]; only the first on a one-slot renderer.
  void SetMaterial(std::shared_ptr<engine::Material> first, std::shared_ptr<engine::Material> second);
  // Fills the renderer and filter from the model's children (what the editor tick did).
  void FindRenderers();
  void RemapReferences(const engine::CloneMap& map) override;
};

class Piece : public engine::Cloneable<Piece> {
 public:
  ChessPieceType pieceType = ChessPieceType::Pawn;
  engine::Ref<ChessModel> chessModel;
  bool isPlayer = false;
  int x = 0;
  int y = 0;
  // Parent of the 3D model.
  engine::Ref<engine::GameObject> animator;
  engine::Ref<engine::SpriteRenderer> sprite2D;
  // Selection / en-passant marker under the piece.
  engine::Ref<engine::SpriteRenderer> selectEffect;
  int moveCount = 0;
  bool isDead = false;
  bool isPawn = false;

  void Initialize(ChessPieceType type, ChessModel* model, bool player, int px, int py);
  void SetSelectEffect(bool disp);
  void SetEnpassantEffect(bool kingCheck);
  void ChangeIsDead(bool dead);
  void ChangeIsDeadDebug(bool dead);
  void ChangeDimension(bool mode2D);
  void SetSprite2D(std::shared_ptr<engine::Sprite> sprite);
  std::shared_ptr<engine::Sprite> GetSprite2D() const;
  int AIIndex() const { return x - 8 * y + 56; }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void TurnSelectEffect(engine::Color color, float yaw);
  float selectEffectYaw_ = 0;
};

class MoveEffect : public engine::Cloneable<MoveEffect> {
 public:
  static constexpr engine::Vector3 moveSpriteScale{0.7f, 0.7f, 0.7f};
  static constexpr engine::Vector3 attackSpriteScale{0.5f, 0.5f, 0.5f};
  static constexpr engine::Color moveDominanceColor{0.8901961f, 0.3019608f, 0.3019608f, 1};
  static constexpr engine::Color cyan{0, 1, 1, 1};

  // The marker's picture, on a child so that its scale leaves the touch box alone.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Sprite> moveSprite, attackSprite;
  int x = 0;
  int y = 0;
  bool enpassantPlace = false;
  bool castlingNG = false;
  bool castlingPlace = false;

  bool Shown() const { return gameObject() && gameObject()->activeSelf(); }
  void SetFalseSprite(bool kingCheck);
  void SetMoveSprite(bool kingCheck, bool moveDominance);
  void SetAttackSprite(bool kingCheck);
  void SetEnpassantSprite(bool kingCheck);
  void SetCastlingSprite(bool kingCheck);
  // The picture is drawn or not (the Mark setting); the marker is touchable either way.
  void SetSpriteRenderer(bool disp);
  int AIIndex() const { return x - 8 * y + 56; }
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(spriteRenderer); }

 private:
  void Show(const std::shared_ptr<engine::Sprite>& sprite, engine::Color c, engine::Vector3 s);
};

class DominanceEffect : public engine::Cloneable<DominanceEffect> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // Seven pictures, by the index that SetSprite picks.
  std::vector<std::shared_ptr<engine::Sprite>> dominanceSpriteList;
  int x = 0;
  int y = 0;
  int playerDominance = 0;
  int enemyDominance = 0;
  bool playerPawnAttack = false;
  bool enemyPawnAttack = false;
  int spriteIndex = -1;

  void SetSpriteRenderer(bool disp);
  void ResetDominance();
  void AddDominance(bool isPlayer, bool dominanceCheckMode, bool pawnAttack);
  void SetSprite();
  bool CheckDominace(bool isPlayer) const;
  bool CheckDominancePawn(bool isPlayer) const;
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(spriteRenderer); }
};

// Square marker of a knight's-tour stage: a target the knight must land on (hidden once landed
// on) or a blocked square it may not enter.
class KnightEffect : public engine::Cloneable<KnightEffect> {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Sprite> colorMassSprite, moveNgMassSprite;
  // The tint each picture is drawn in. A blocked square is opaque and near black, so it stands
  // apart from the light and the dark squares of either board.
  engine::Color colorMassColor{1, 0.8f, 0.25f, 0.85f};
  engine::Color moveNgMassColor{0.07f, 0.07f, 0.09f, 1};
  int x = 0;
  int y = 0;
  bool moveNg = false;
  bool isDead = false;

  void SetSprite(bool ng);
  void OnPiece(bool back);
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(spriteRenderer); }
};

class PieceCount : public engine::Cloneable<PieceCount> {
 public:
  engine::Ref<engine::Image> countImage;
  int count = 0;

  // A count beyond the digit pictures keeps the picture last shown.
  void AddPieceCount(int add, const std::vector<std::shared_ptr<engine::Sprite>>& numSpriteList);
  int GetPieceCount() const { return count; }
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(countImage); }
};

// One move of one piece, added for the move and removed when it ends.
class PieceAnimation : public engine::Component {
 public:
  static constexpr float AnimationTime = 0.25f;
  static constexpr float OneDistance = 0.44f;

  engine::Vector3 startPos;
  engine::Vector3 endPos;
  // The captured piece that fades out (or back in when taken back).
  engine::Ref<Piece> fading;
  float animationTime = AnimationTime;
  bool knight = false;
  bool back = false;
  std::function<void()> onCompleteAction;

  void SetAnimation(engine::Vector3 start, engine::Vector3 end, Piece* fade, std::function<void()> onComplete,
                    bool isBack, bool isKnight, bool fast);

  // Total time and hop height of a move, from its length.
  static float TotalTime(float distance, float animationTime);
  static float HopHeight(float distance);

 protected:
  void Update() override;

 private:
  engine::Vector3 base_;
  float elapsed_ = 0;
  float total_ = 0;
  float hop_ = 0;
  bool reachedEnd_ = false;
  bool finished_ = false;
  void Finish();
};
