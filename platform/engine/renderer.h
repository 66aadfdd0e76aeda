// Base of everything drawn in the world. A renderer holds its material slots; sharedMaterials
// are the assets as assigned, material()/materials() give this renderer its own copies (made
// once, on first use) so that changing them leaves other renderers alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/material.h"
#include "platform/engine/ray.h"

namespace engine {

class Renderer : public Component, public InstanceList<Renderer> {
 public:
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

  // The first slot as this renderer's own copy (null when the slot is empty).
  std::shared_ptr<Material> material();
  // Sets the first slot (a renderer with no slot gets one).
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> ms) { SetSharedMaterials(std::move(ms)); }

  // Higher orders draw later (on top) among renderers of the same sorting layer.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }

  // World-space box around what is drawn.
  virtual Bounds bounds() const = 0;
  // Enabled on an active object.
  bool isVisible() const { return IsAlive(this) && isActiveAndEnabled(); }

 protected:
  Renderer() = default;
  // A copy shares the slots but owns none of them.
  Renderer(const Renderer& o)
      : Component(o), InstanceList<Renderer>(o), slots_(o.slots_), sortingOrder_(o.sortingOrder_),
        sortingLayerName_(o.sortingLayerName_) {}
  // Box of local bounds carried through the transform.
  Bounds WorldBounds(const Bounds& local) const;

 private:
  std::shared_ptr<Material> OwnCopy(size_t slot);
  // Forgets copies no slot holds any more (their address may be reused).
  void PruneOwned();

  std::vector<std::shared_ptr<Material>> slots_;
  std::vector<const Material*> owned_;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

}  // namespace engine
