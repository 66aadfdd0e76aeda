/*
 * Finds a sprite's world box by mirroring its local centre on flipped axes, which matters only for
 * an off-centre pivot.
 */
#include "platform/engine/sprite_renderer.h"

#include "platform/engine/game_object.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Bounds(transform()->position(), Vector3::zero());
  Bounds local = sprite_->bounds();
  if (flipX_) local.center.x = -local.center.x;
  if (flipY_) local.center.y = -local.center.y;
  return WorldBounds(local);
}

}  // namespace engine
