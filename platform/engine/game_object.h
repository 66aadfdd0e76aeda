// A scene object: name, tag, layer, active flag, a Transform, its children and components.
// Create one with GameObject::Create; it joins the active scene (or its parent's scene).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

class Scene;
class SceneData;
class Transform;

class GameObject final : public Object {
 public:
  // New active object with a Transform, as a root of the active scene or a child of parent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  Transform* transform() const { return transform_; }
  // The scene this object (its root) belongs to.
  Scene scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  // Adds a component; on an active object it gets Awake and OnEnable at once. Adding a type
  // derived from Transform replaces the object's Transform (keeping its values and place).
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Attaches an already made component (used by cloning).
  Component* AddComponentInstance(std::shared_ptr<Component> c);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Live components in order (the Transform first).
  std::vector<Component*> components() const;
  // Live children in sibling order.
  std::vector<GameObject*> children() const;
  GameObject* parentObject() const { return parent_; }

  // First active object with this name in any loaded scene; a path "A/B/C" names a root and
  // descendants. Null when none.
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);

  // Visits this object and its descendants depth first (children in sibling order).
  void ForEachInHierarchy(const std::function<void(GameObject*)>& fn, bool includeInactive = true);

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class SceneData;
  struct Token {};

 public:
  explicit GameObject(Token, std::string name);
  ~GameObject() override;

 private:
  void AttachComponent(std::shared_ptr<Component> c);
  // keepValues: the new transform takes the old one's position, rotation and scale.
  void ReplaceTransform(std::shared_ptr<Transform> t, bool keepValues = true);
  // Moves this object under newParent (or to its scene's roots); no activation changes.
  void Reparent(GameObject* newParent);
  void PropagateActivation(bool nowActive);
  // The list that holds this object: its parent's children or its scene's roots.
  std::vector<std::shared_ptr<GameObject>>& SiblingList();
  SceneData* RootScene() const;

  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::shared_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  SceneData* scene_ = nullptr;  // set on roots only
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool freed_ = false;
};

// A copy of original and its whole tree with every clonable component and its values, placed
// under parent (or as a root of the active scene). Awake/OnEnable run once the tree is complete.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  if constexpr (std::is_base_of_v<Transform, T>) {
    ReplaceTransform(std::move(c));
  } else {
    AttachComponent(std::move(c));
  }
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (destroyed() || (!includeInactive && !activeInHierarchy())) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (destroyed() || (!includeInactive && !activeInHierarchy())) return out;
  out = GetComponents<T>();
  for (auto& child : children_) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine

#include "platform/engine/transform.h"
