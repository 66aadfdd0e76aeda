/*
 * Drives what is seen on the board: the pieces, the marks on squares, the piece counters and the
 * movement of a piece. Most methods store a little state and push it straight to a sprite, a
 * material or the object's active flag, and put up with parts that are not set. The dominance
 * marks need an order of calls: reset, add each attack, then SetSprite, and only then the checks.
 * PieceAnimation runs over many frames, reports its end through a callback and then destroys
 * itself.
 */
#include "play/board_view.h"

#include <algorithm>
#include <cmath>

#include "frame/sound_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace {
using engine::Color;
const char* const kTypeNames[] = {"Pawn", "Rook", "Knight", "Bishop", "Queen", "King"};
}

void Piece::Initialize(ChessPieceType type, ChessModel* model, bool player, int px, int py) {
  pieceType = type;
  chessModel = model;
  isPlayer = player;
  x = px;
  y = py;
  int t = static_cast<int>(type);
  // Gives names such as "Player_Pawn_X4_Y1". A type outside 0 to 5 has no entry in the table and
  // is named "Max".
  gameObject()->SetName(std::string(player ? "Player_" : "Enemy_") + (t >= 0 && t < 6 ? kTypeNames[t] : "Max") +
                        "_X" + std::to_string(px) + "_Y" + std::to_string(py));
  SetSelectEffect(false);
  // Only ever set here, not cleared: initializing the same piece again with another type leaves
  // isPawn true.
  if (type == ChessPieceType::Pawn) isPawn = true;
}

void Piece::SetSelectEffect(bool disp) {
  if (!selectEffect) return;
  selectEffect->gameObject()->SetActive(disp);
  // Undoes the green colour and the 45 degree turn that SetEnpassantEffect may have left. Hiding
  // keeps them until the next showing.
  if (disp) TurnSelectEffect(Color::white(), 0);
}

// With kingCheck the call changes nothing, so a trial run of the moves can leave the display
// alone.
void Piece::SetEnpassantEffect(bool kingCheck) {
  if (kingCheck || !selectEffect) return;
  selectEffect->gameObject()->SetActive(true);
  TurnSelectEffect(Color::green(), 45);
}

// Turned about the piece's vertical axis only, whatever way the picture lies.
void Piece::TurnSelectEffect(engine::Color color, float yaw) {
  selectEffect->SetColor(color);
  engine::Transform* t = selectEffect->transform();
  // Only the difference from the last yaw is applied, so repeated calls do not add up: from 0 to
  // 45 turns by 45, a second 45 turns by 0, and going back to 0 turns by -45. The sprite's own
  // tilt is kept.
  t->SetLocalRotation(engine::Quaternion::Euler(0, yaw - selectEffectYaw_, 0) * t->localRotation());
  selectEffectYaw_ = yaw;
}

void Piece::ChangeIsDead(bool dead) {
  isDead = dead;
  gameObject()->SetActive(!dead);
  // A capture animation fades the sprite's alpha to 0; white makes it opaque again for when the
  // piece is brought back.
  if (dead && sprite2D) sprite2D->SetColor(Color::white());
}

// Hides only the animator's object. The piece's own object and its 2D sprite stay as they are,
// unlike in ChangeIsDead.
void Piece::ChangeIsDeadDebug(bool dead) {
  isDead = dead;
  if (animator) animator->SetActive(!dead);
}

void Piece::ChangeDimension(bool mode2D) {
  if (sprite2D) sprite2D->gameObject()->SetActive(mode2D);
  if (animator) animator->SetActive(!mode2D);
}

void Piece::SetSprite2D(std::shared_ptr<engine::Sprite> sprite) {
  if (sprite2D) sprite2D->SetSprite(std::move(sprite));
}

std::shared_ptr<engine::Sprite> Piece::GetSprite2D() const { return sprite2D ? sprite2D->sprite() : nullptr; }

void Piece::RemapReferences(const engine::CloneMap& map) {
  map.Remap(animator);
  map.Remap(sprite2D);
  map.Remap(selectEffect);
  map.Remap(chessModel);
}

// Activates the object even without a renderer, so the square still counts as marked.
void MoveEffect::Show(const std::shared_ptr<engine::Sprite>& sprite, Color c, engine::Vector3 s) {
  if (spriteRenderer) {
    spriteRenderer->SetSprite(sprite);
    spriteRenderer->SetColor(c);
    spriteRenderer->transform()->SetLocalScale(s);
  }
  gameObject()->SetActive(true);
}

void MoveEffect::SetFalseSprite(bool kingCheck) {
  if (kingCheck) return;
  gameObject()->SetActive(false);
  castlingPlace = false;
}

void MoveEffect::SetMoveSprite(bool kingCheck, bool moveDominance) {
  if (kingCheck) return;
  Show(moveSprite, moveDominance ? moveDominanceColor : Color::white(), moveSpriteScale);
  // The methods that show a mark set both flags, because a mark is reused and could still carry
  // the flag of an earlier move.
  enpassantPlace = castlingPlace = false;
}

void MoveEffect::SetAttackSprite(bool kingCheck) {
  if (kingCheck) return;
  Show(attackSprite, cyan, attackSpriteScale);
  enpassantPlace = castlingPlace = false;
}

void MoveEffect::SetEnpassantSprite(bool kingCheck) {
  if (kingCheck) return;
  Show(moveSprite, cyan, moveSpriteScale);
  enpassantPlace = true;
  castlingPlace = false;
}

void MoveEffect::SetCastlingSprite(bool kingCheck) {
  if (kingCheck) return;
  Show(moveSprite, cyan, moveSpriteScale);
  castlingPlace = true;
  enpassantPlace = false;
}

// Switches only the drawing; the object stays active and its flags are kept.
void MoveEffect::SetSpriteRenderer(bool disp) {
  if (spriteRenderer) spriteRenderer->SetEnabled(disp);
}

void DominanceEffect::SetSpriteRenderer(bool disp) {
  if (spriteRenderer) spriteRenderer->SetEnabled(disp);
}

// Leaves spriteIndex alone, so the checks go on answering from the previous counts until SetSprite
// runs.
void DominanceEffect::ResetDominance() {
  playerDominance = enemyDominance = 0;
  playerPawnAttack = enemyPawnAttack = false;
}

void DominanceEffect::AddDominance(bool isPlayer, bool dominanceCheckMode, bool pawnAttack) {
  if (!dominanceCheckMode) return;
  if (isPlayer) {
    ++playerDominance;
    if (pawnAttack) playerPawnAttack = true;
  } else {
    ++enemyDominance;
    if (pawnAttack) enemyPawnAttack = true;
  }
}

// Sorts the two counts into a case: -1 for none, 0 and 1 for the player alone (once, more), 2 and
// 3 for the enemy alone, 4 for a tie, 5 and 6 for the player or the enemy ahead. Player 2 against
// enemy 1 gives 5; player 0 against enemy 3 gives 3.
void DominanceEffect::SetSprite() {
  int w = playerDominance, b = enemyDominance;
  if (w == 0 && b == 0) {
    spriteIndex = -1;
  } else if (b == 0) {
    spriteIndex = w == 1 ? 0 : 1;
  } else if (w == 0) {
    spriteIndex = b == 1 ? 2 : 3;
  } else if (w == b) {
    spriteIndex = 4;
  } else {
    spriteIndex = w > b ? 5 : 6;
  }
  // If the list is too short for the index, the old picture stays, but the object is still shown.
  if (spriteIndex >= 0 && spriteRenderer && static_cast<size_t>(spriteIndex) < dominanceSpriteList.size())
    spriteRenderer->SetSprite(dominanceSpriteList[static_cast<size_t>(spriteIndex)]);
  gameObject()->SetActive(spriteIndex >= 0);
}

// Asks whether the other side reaches this square. For the player that is every case with an enemy
// count above 0, 2 to 6; for the enemy it is 0, 1 and 4 to 6. The index -1 is false for both.
bool DominanceEffect::CheckDominace(bool isPlayer) const {
  if (isPlayer) return spriteIndex >= 2 && spriteIndex <= 6;
  return spriteIndex == 0 || spriteIndex == 1 || (spriteIndex >= 4 && spriteIndex <= 6);
}

bool DominanceEffect::CheckDominancePawn(bool isPlayer) const {
  return CheckDominace(isPlayer) && (isPlayer ? enemyPawnAttack : playerPawnAttack);
}

void KnightEffect::SetSprite(bool ng) {
  moveNg = ng;
  gameObject()->SetActive(true);
  if (!spriteRenderer) return;
  spriteRenderer->SetSprite(moveNg ? moveNgMassSprite : colorMassSprite);
  spriteRenderer->SetColor(moveNg ? moveNgMassColor : colorMassColor);
}

// back false hides the mark and back true shows it again. A square marked moveNg keeps its drawing
// either way, so SetSprite has to come first.
void KnightEffect::OnPiece(bool back) {
  isDead = !back;
  if (!moveNg && spriteRenderer) spriteRenderer->SetEnabled(back);
}

void PieceCount::AddPieceCount(int add, const std::vector<std::shared_ptr<engine::Sprite>>& numSpriteList) {
  // The count stops at 0: 1 with add -3 gives 0. A count past the end of the list is still stored,
  // but the image keeps its last number.
  count = std::max(0, count + add);
  if (countImage && !numSpriteList.empty() && static_cast<size_t>(count) < numSpriteList.size()) {
    countImage->SetSprite(numSpriteList[static_cast<size_t>(count)]);
  }
}

void ChessModel::SetMaterial(std::shared_ptr<engine::Material> first, std::shared_ptr<engine::Material> second) {
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!renderer) renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // A renderer with exactly one material slot gets only the first; any other number of slots is
  // replaced by the two.
  if (renderer->sharedMaterials().size() == 1) {
    renderer->SetSharedMaterials({std::move(first)});
  } else {
    renderer->SetSharedMaterials({std::move(first), std::move(second)});
  }
}

void ChessModel::FindRenderers() {
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
  meshFilter = GetComponentInChildren<engine::MeshFilter>(true);
}

void ChessModel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(meshRenderer);
  map.Remap(meshFilter);
}

// Each OneDistance of travel adds 0.1 to the time: three of them with time 0.5 give 0.8.
float PieceAnimation::TotalTime(float distance, float time) { return time + 0.1f * (distance / OneDistance); }
// The peak of the hop, 0.2 plus 0.2 for each OneDistance: three of them give 0.8.
float PieceAnimation::HopHeight(float distance) { return 0.2f * (distance / OneDistance) + 0.2f; }

// Serves one move per component: finished_ and reachedEnd_ are not reset here. fade may be null
// when no piece is to fade.
void PieceAnimation::SetAnimation(engine::Vector3 start, engine::Vector3 end, Piece* fade,
                                  std::function<void()> onComplete, bool isBack, bool isKnight, bool fast) {
  startPos = start;
  endPos = end;
  fading = fade;
  onCompleteAction = std::move(onComplete);
  back = isBack;
  knight = isKnight;
  animationTime = fast ? AnimationTime : AnimationTime * 2;
  engine::Vector3 d{end.x - start.x, end.y - start.y, end.z - start.z};
  total_ = TotalTime(d.magnitude(), animationTime);
  hop_ = HopHeight(d.magnitude());
  // start and end are used only for their difference, which is added to this local position; the
  // height difference counts towards the distance but is not travelled.
  base_ = transform()->localPosition();
  elapsed_ = 0;
  if (!knight) SoundManager::PlaySe("piece_move1", true);
}

void PieceAnimation::Update() {
  if (finished_) return;
  // Finishing waits for the Update after the last step, so the end position gets a frame of its
  // own before the callback runs.
  if (reachedEnd_) {
    Finish();
    return;
  }
  elapsed_ = std::min(total_, elapsed_ + engine::Time::deltaTime());
  float t = total_ > 0 ? elapsed_ / total_ : 1;
  // A parabola that is 0 at both ends and hop_ at t = 0.5; at t = 0.25 it is 0.75 of hop_.
  float hop = knight ? 4 * t * (1 - t) * hop_ : 0;
  engine::Vector3 d{endPos.x - startPos.x, 0, endPos.z - startPos.z};
  transform()->SetLocalPosition({base_.x + d.x * t, base_.y + hop, base_.z + d.z * t});
  // Fetched anew each frame, since the fading piece may be gone before the move ends.
  if (Piece* f = fading.get()) {
    // Runs from 1 down to 0 for a capture, and from 0 up to 1 when a move is taken back.
    float v = back ? t : 1 - t;
    if (f->sprite2D) {
      Color c = f->sprite2D->color();
      f->sprite2D->SetColor({c.r, c.g, c.b, v});
    }
    if (f->animator) f->animator->transform()->SetLocalScale({v, v, v});
  }
  if (t >= 1) reachedEnd_ = true;
}

void PieceAnimation::Finish() {
  finished_ = true;
  if (knight) {
    SoundManager::PlaySe("put2");
  } else {
    SoundManager::StopSe("piece_move1");
  }
  // Moved out first so the callback can run last, after Destroy, without touching a member of this
  // component. It is then free to start the next animation.
  auto action = std::move(onCompleteAction);
  engine::Destroy(this);
  if (action) action();
}
