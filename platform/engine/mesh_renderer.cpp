/*
 * Looks up the sibling MeshFilter's mesh on each call; without one, the bounds are a point at the
 * object's position.
 */
#include "platform/engine/mesh_renderer.h"

#include "platform/engine/game_object.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
  auto* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = mesh();
  if (!m) return Bounds(transform()->position(), Vector3::zero());
  return WorldBounds(m->bounds());
}

}  // namespace engine
