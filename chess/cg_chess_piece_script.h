// One piece of the reference board view: a sprite showing its type, the square it stands on, and
// the press and release of the pointer on it, handed to the board through two callbacks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "chess/cg_square_script.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"

class cgChessPieceScript : public engine::Component {
 public:
  // The board's piece codes.
  enum class Type {
    WhitePawn = 1,
    WhiteRook = 2,
    WhiteKnight = 3,
    WhiteBishop = 4,
    WhiteQueen = 5,
    WhiteKing = 6,
    BlackPawn = -1,
    BlackRook = -2,
    BlackKnight = -3,
    BlackBishop = -4,
    BlackQueen = -5,
    BlackKing = -6,
  };
  using Action = std::function<void(cgChessPieceScript*)>;

  bool white = true;
  engine::Ref<cgSquareScript> square;
  // Black from king to pawn (0..5), then white from pawn to king (6..11).
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  Type type = Type::WhitePawn;
  Action _onDown, _onUp;
  bool dead = false;

  void SetCallbacks(Action onDown, Action onUp);
  void SetType(int t);
  void SetType(Type t) { SetType(static_cast<int>(t)); }
  void StartAtSquare(cgSquareScript* s);
  void moveToSquare(cgSquareScript* s);

  // While the pointer that went down on this piece is held.
  bool pressed() const { return pressed_; }
  // The sprite index of a piece code: black king 0 .. black pawn 5, white pawn 6 .. white king 11.
  static int SpriteIndex(int t) { return t < 0 ? t + 6 : t + 5; }

 protected:
  void Update() override;

 private:
  // Whether the pointer's ray through the main camera meets this piece before any other collider.
  bool UnderPointer() const;
  void PlaceAt(const cgSquareScript* s);

  bool pressed_ = false;
};
