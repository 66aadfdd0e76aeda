/*
 * Builds sprites in pixel units and turns them into local units on request.
 */
#include "platform/engine/sprite.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, std::string path)
    : width_(width), height_(height), path_(std::move(path)) {
  SetName(std::move(name));
}

Sprite::Sprite(std::string name, Rect rect, float pixelsPerUnit, Vector2 pivot)
    : rect_(rect), pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100), pivot_(pivot) {
  SetName(std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, Vector2 size, float ppu, Vector2 pivot) {
  return std::make_shared<Sprite>(std::move(name), Rect(0, 0, size.x, size.y), ppu, pivot);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float ppu, Vector2 pivot) {
  auto s = std::make_shared<Sprite>(texture->name(),
                                    Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                                    ppu, pivot);
  // Moved last, since the name and size above are read through the same pointer.
  s->SetTexture(std::move(texture));
  return s;
}

Bounds Sprite::bounds() const {
  Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0};
  // Offset from the pivot to the middle: 200 x 100 pixels at 100 per unit with pivot (0, 0) give
  // size (2, 1) and centre (1, 0.5).
  Vector3 centre{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0};
  return Bounds(centre, size);
}

}  // namespace engine
