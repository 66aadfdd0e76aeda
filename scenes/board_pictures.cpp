/*
 * Loads the board's sprites by file name and places sprites on objects of their own. Every size is
 * derived from the width of one square, so the pieces, markers, shades and board keep their
 * proportions if that width changes.
 */
#include "scenes/board_pictures.h"

#include <string>

#include "platform/engine/transform.h"

namespace scenes {

namespace {

// Width of one square in world units; the board picture spans eight of them, 3.556.
constexpr float kSquare = 0.4445f;
// BoardPictures::Piece indexes the loaded arrays by ChessPieceType, so this order must match that
// type's numeric values.
const char* const kKinds[6] = {"pawn", "rook", "knight", "bishop", "queen", "king"};

// A square picture of `pixels` shown `units` wide.
std::shared_ptr<engine::Sprite> Picture(const std::string& name, float units, int pixels = 128) {
  auto texture = std::make_shared<engine::Texture2D>(name, pixels, pixels, "pictures/board/" + name + ".bmp");
  // The last argument is pixels per unit: 128 pixels over 0.4445 units is about 288.
  return engine::Sprite::Create(texture, static_cast<float>(pixels) / units);
}

}  // namespace

BoardPictures BoardPictures::Load() {
  BoardPictures p;
  for (std::size_t k = 0; k < 6; ++k) {
    p.white[k] = Picture(std::string("white_") + kKinds[k], kSquare);
    p.black[k] = Picture(std::string("black_") + kKinds[k], kSquare);
  }
  // The move dot is shown at 0.7 and the capture ring at 0.5 of these sizes.
  p.move = Picture("move", kSquare);
  p.attack = Picture("attack", kSquare * 2);
  p.select = Picture("select", kSquare);
  for (std::size_t i = 0; i < 7; ++i) p.dominance[i] = Picture("dominance_" + std::to_string(i), kSquare);
  p.board = Picture("board_2d", kSquare * 8, 256);
  // 44.45 pixels at 100 pixels per unit again make 0.4445 units, one square.
  p.square = engine::Sprite::Create("Square", {kSquare * 100, kSquare * 100}, 100);
  return p;
}

engine::SpriteRenderer* MakeSpriteObject(const std::string& name, engine::GameObject* parent, engine::Vector3 pos,
                                         std::shared_ptr<engine::Sprite> sprite, engine::Color color, int order,
                                         engine::Vector3 euler) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalEulerAngles(euler);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(std::move(sprite));
  renderer->SetColor(color);
  renderer->SetSortingOrder(order);
  return renderer;
}

}  // namespace scenes
