/*
 * Manages a renderer's material slots, replacing a shared material with a private copy the first
 * time one is asked for. owned_ records which slot pointers are such copies, and the setters prune
 * it after changing slots.
 */
#include "platform/engine/renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

void Renderer::PruneOwned() {
  std::erase_if(owned_, [this](const Material* p) {
    return std::none_of(slots_.begin(), slots_.end(), [p](auto& s) { return s.get() == p; });
  });
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (slots_.empty())
    slots_.push_back(std::move(m));
  else
    slots_[0] = std::move(m);
  PruneOwned();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  slots_ = std::move(ms);
  PruneOwned();
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
  auto& m = slots_[slot];
  if (!m) return nullptr;
  // A recorded pointer means the slot already holds a private copy, so repeated calls return the
  // same one.
  if (std::find(owned_.begin(), owned_.end(), m.get()) == owned_.end()) {
    m = Material::Instance(*m);
    owned_.push_back(m.get());
  }
  return m;
}

std::shared_ptr<Material> Renderer::material() { return slots_.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < slots_.size(); ++i) OwnCopy(i);
  return slots_;
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
  const Transform& t = *transform();
  // Starts as a point at the transformed centre, then grows over all eight corners, since rotation
  // can make any of them extreme; i = 5 picks hi.x, lo.y, hi.z.
  Bounds out(t.TransformPoint(local.center), Vector3::zero());
  Vector3 lo = local.min(), hi = local.max();
  for (int i = 0; i < 8; ++i)
    out.Encapsulate(t.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  return out;
}

}  // namespace engine
