/*
 * Builds and searches the tree of scene objects and passes activation through it. An object is
 * owned by one list, its parent's children or its scene's roots, and the raw pointers handed out
 * rely on that list. Roots alone carry a scene pointer, so questions about the scene climb to the
 * top first. Components are attached here, but the engine decides when they wake, at once or at
 * the end of a batch. Cloning uses such a batch so that callbacks meet a finished tree.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

GameObject::GameObject(Token, std::string name) { SetName(std::move(name)); }
GameObject::~GameObject() = default;

// The list the object joins becomes its owner, so the raw pointer is good until the object is
// destroyed and freed. A parent transform that belongs to no object is treated like no parent.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& eng = Engine::Current();
  auto go = eng.NewObject(std::move(name));
  GameObject* raw = go.get();
  if (parent && parent->gameObject()) {
    raw->parent_ = parent->gameObject();
    parent->gameObject()->children_.push_back(std::move(go));
  } else {
    eng.AddRoot(std::move(go));
  }
  return raw;
}

SceneData* GameObject::RootScene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

Scene GameObject::scene() const {
  SceneData* s = RootScene();
  return Scene(s ? s->handle : 0);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

// Callbacks depend on the effective state, not on the flag. Under an inactive parent, switching a
// child on changes activeSelf_, but activeInHierarchy is false before and after, so nothing is
// propagated.
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  if (was != activeInHierarchy()) PropagateActivation(!was);
}

// Walks copies of both lists, because callbacks may add or remove components and children.
void GameObject::PropagateActivation(bool nowActive) {
  Engine& eng = Engine::Current();
  auto comps = components_;
  for (auto& c : comps) {
    if (nowActive)
      eng.Activate(c.get());
    else
      eng.Deactivate(c.get());
    // A callback may have flipped this object back; the later components follow its state.
    if (activeInHierarchy() != nowActive) return;
  }
  auto kids = children_;
  // A child whose own flag is off was inactive before and stays so, and its subtree is skipped.
  // The parent test leaves out children that a callback moved elsewhere.
  for (auto& k : kids)
    if (k->activeSelf_ && k->parent_ == this) k->PropagateActivation(nowActive);
}

// A component added to a destroyed object is born destroyed and gets no Awake. During a batch it
// is left for EndBatch to activate.
void GameObject::AttachComponent(std::shared_ptr<Component> c) {
  c->owner_ = this;
  if (destroyed()) c->destroyed_ = true;
  components_.push_back(c);
  Engine& eng = Engine::Current();
  eng.OnComponentAdded(c);
  if (!destroyed() && !eng.batching() && activeInHierarchy()) eng.Activate(c.get());
}

Component* GameObject::AddComponentInstance(std::shared_ptr<Component> c) {
  if (!c) return nullptr;
  Component* raw = c.get();
  if (auto t = std::dynamic_pointer_cast<Transform>(c))
    ReplaceTransform(std::move(t), false);
  else
    AttachComponent(std::move(c));
  return raw;
}

// The new transform takes the old one's slot, which keeps the Transform first in components_. The
// old one is flagged before the slot is overwritten, as that may free it.
void GameObject::ReplaceTransform(std::shared_ptr<Transform> t, bool keepValues) {
  Transform* old = transform_;
  if (old && keepValues) {
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
  }
  t->owner_ = this;
  auto it = std::find_if(components_.begin(), components_.end(), [old](auto& c) { return c.get() == old; });
  if (old) old->destroyed_ = true;
  if (it != components_.end())
    *it = t;
  else
    components_.insert(components_.begin(), t);
  transform_ = t.get();
  Engine::Current().OnComponentAdded(t);
}

void GameObject::Reparent(GameObject* newParent) {
  auto& from = SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [this](auto& g) { return g.get() == this; });
  if (it == from.end()) return;
  std::shared_ptr<GameObject> self = *it;
  // Read before parent_ changes: a child has no scene pointer of its own and finds its scene by
  // climbing.
  SceneData* scene = RootScene();
  from.erase(it);
  if (newParent) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    Engine::Current().AddRoot(std::move(self), scene);
  }
}

// An object with neither parent nor scene gets a shared empty list, so searches in it find nothing
// and Reparent returns early.
std::vector<std::shared_ptr<GameObject>>& GameObject::SiblingList() {
  if (parent_) return parent_->children_;
  static std::vector<std::shared_ptr<GameObject>> none;
  return scene_ ? scene_->roots : none;
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (!c->destroyed()) out.push_back(c.get());
  return out;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  for (auto& c : children_)
    if (!c->destroyed()) out.push_back(c.get());
  return out;
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject*)>& fn, bool includeInactive) {
  if (destroyed() || (!includeInactive && !activeSelf_)) return;
  fn(this);
  auto kids = children_;
  for (auto& k : kids) k->ForEachInHierarchy(fn, includeInactive);
}

namespace {
// Splits at the first slash: "A/B/C" compares the root with "A" and passes "B/C" to its transform.
// Without a slash the whole path is the root's name.
GameObject* FindByPath(GameObject* root, const std::string& path) {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  if (root->name() != head) return nullptr;
  if (slash == std::string::npos) return root;
  Transform* t = root->transform()->Find(path.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
  GameObject* found = nullptr;
  Engine& eng = Engine::Current();
  std::string path = nameOrPath;
  // A leading slash ties the search to roots: "/A" matches just a root called A, while "A" matches
  // at any depth.
  bool fromRoot = !path.empty() && path[0] == '/';
  if (fromRoot) path.erase(0, 1);
  if (path.find('/') != std::string::npos) {
    for (GameObject* r : eng.Roots())
      if (GameObject* g = FindByPath(r, path); g && g->activeInHierarchy()) return g;
    return nullptr;
  }
  for (GameObject* r : eng.Roots()) {
    r->ForEachInHierarchy(
        [&](GameObject* g) {
          // The walk cannot be cut short, so the found test keeps the first match from being
          // overwritten.
          if (!found && g->name() == path && (!fromRoot || !g->parent_)) found = g;
        },
        false);
    if (found) break;
  }
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  for (GameObject* r : Engine::Current().Roots()) {
    r->ForEachInHierarchy([&](GameObject* g) { if (!found && g->tag_ == tag) found = g; }, false);
    if (found) break;
  }
  return found;
}

namespace {
// Copies one object, then its children, and records each original with its copy in map so that
// references can be redirected later.
GameObject* CloneTree(const GameObject* src, Transform* parent, CloneMap& map, std::vector<Component*>& made) {
  const auto kids = src->children();  // before the copy can join them
  GameObject* go = GameObject::Create(src->name(), parent);
  map.Add(src, go);
  go->SetTag(src->tag());
  go->SetLayer(src->layer());
  // The copied Transform replaces the one Create made, so the map entry below must be added after
  // this.
  if (auto t = std::dynamic_pointer_cast<Transform>(src->transform()->Clone())) go->AddComponentInstance(t);
  map.Add(src->transform(), go->transform());
  made.push_back(go->transform());
  for (Component* c : src->components()) {
    if (c == src->transform()) continue;
    auto copy = c->Clone();
    if (!copy) continue;
    map.Add(c, copy.get());
    made.push_back(go->AddComponentInstance(std::move(copy)));
  }
  for (GameObject* child : kids) CloneTree(child, go->transform(), map, made);
  if (!src->activeSelf()) go->SetActive(false);
  return go;
}
}  // namespace

// The order matters: references are remapped when the whole tree exists, so they can point to
// objects copied later, and before EndBatch, so Awake already sees the copies.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!IsAlive(original)) {
    Log::Error("Instantiate: the object to copy is null or destroyed");
    return nullptr;
  }
  Engine& eng = Engine::Current();
  eng.BeginBatch();
  CloneMap map;
  std::vector<Component*> made;
  GameObject* raw = CloneTree(original, parent, map, made);
  raw->SetName(original->name() + "(Clone)");
  for (Component* c : made) c->RemapReferences(map);
  eng.EndBatch();
  return raw;
}

}  // namespace engine
