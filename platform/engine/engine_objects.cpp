// The object model's side of the engine: making objects, waking and disabling components,
// destroying at the end of the frame, survivors.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

// The returned object is in no scene or parent list yet, so the caller must store the shared_ptr
// or the object is gone. The Transform goes into components_ first, and transform_ is a raw
// pointer into that list, which owns it.
std::shared_ptr<GameObject> Engine::NewObject(std::string name) {
  auto go = std::make_shared<GameObject>(GameObject::Token{}, std::move(name));
  auto t = std::make_shared<Transform>();
  t->owner_ = go.get();
  go->components_.push_back(t);
  go->transform_ = t.get();
  OnComponentAdded(t);
  return go;
}

// A null scene means the active one. Clearing parent_ matters because SiblingList looks at the
// parent before the scene.
void Engine::AddRoot(std::shared_ptr<GameObject> go, SceneData* scene) {
  SceneData* target = scene ? scene : active_.get();
  go->scene_ = target;
  go->parent_ = nullptr;
  target->roots.push_back(std::move(go));
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  for (auto* s : {active_.get(), survivors_.get()})
    for (auto& r : s->roots)
      if (!r->destroyed()) out.push_back(r.get());
  return out;
}

SceneData* Engine::FindScene(int handle) const {
  if (active_ && active_->handle == handle) return active_.get();
  if (survivors_ && survivors_->handle == handle) return survivors_.get();
  return nullptr;
}

// While a batch is open the component is flagged, and Activate turns it away until EndBatch clears
// the flag.
void Engine::OnComponentAdded(const std::shared_ptr<Component>& c) {
  components_.push_back(c);
  if (batchDepth_ > 0) {
    c->batched_ = true;
    batched_.push_back(c);
  }
}

// Closes one level of batching; the outermost close does the waking. At depth 2 the first call
// leaves 1 and returns, the second reaches 0 and activates the list. A call at depth 0 does
// nothing.
void Engine::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  auto list = std::move(batched_);
  batched_.clear();
  // The flags are cleared in a pass of their own, because an Awake in the next pass may activate
  // another component of the same batch, which Activate would refuse while it is still flagged.
  for (auto& w : list)
    if (auto c = w.lock()) c->batched_ = false;
  for (auto& w : list)
    if (auto c = w.lock()) Activate(c.get());
}

// Safe to repeat: awoken_ and enableCalled_ are set before their callbacks, so a nested call from
// inside Awake or OnEnable does not run them twice. Under an inactive object nothing happens, and
// PropagateActivation calls again once it becomes active.
void Engine::Activate(Component* c) {
  if (!c || c->destroyed() || c->batched_ || !c->owner_ || !c->owner_->activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
    // Awake may have destroyed the component or switched its object off, and then OnEnable must
    // not follow.
    if (c->destroyed() || !c->owner_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

// OnDisable runs only as the partner of an earlier OnEnable, but the routines are stopped in
// either case.
void Engine::Deactivate(Component* c) {
  if (!c) return;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
  StopRoutines(c);
}

void Engine::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (auto& k : go->children_) CollectTree(k.get(), out);
}

// Destroying has two steps: here the flags are set at once, and FreeDestroyed later runs the
// callbacks and lets go of the memory. With a delay nothing is flagged yet: a delay of 2 asked at
// time 10 is stored as due at 12.
void Engine::MarkDestroyed(Object* o, float delay) {
  if (!o || o->destroyed_) return;
  if (delay > 0) {
    delayedDestroys_.emplace_back(o->weak_from_this(), time_.time + delay);
    return;
  }
  std::vector<Component*> comps;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    std::vector<GameObject*> objs;
    CollectTree(go, objs);
    for (GameObject* g : objs) {
      g->destroyed_ = true;
      for (auto& c : g->components_)
        if (!c->destroyed_) comps.push_back(c.get());
    }
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c) && c->owner_ && c->owner_->transform() == c) {
      Log::Error("A Transform cannot be destroyed; destroy its object instead", c->owner_);
      return;
    }
    comps.push_back(c);
  }
  // Flags come before stopping, since freeing a routine's frame can run code that tries to start a
  // routine, and StartRoutine refuses destroyed owners.
  for (Component* c : comps) c->destroyed_ = true;
  for (Component* c : comps) StopRoutines(c);
  // For a whole tree just its top is queued, as TearDown walks the descendants itself.
  pendingFree_.push_back(o->weak_from_this());
}

void Engine::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<std::shared_ptr<Object>> due;
  // Due objects are collected first and marked afterwards, so code run by MarkDestroyed cannot
  // change the list during the erase. The small margin absorbs rounding: an entry due at 12 passes
  // at 11.9999995.
  std::erase_if(delayedDestroys_, [&](auto& d) {
    auto o = d.first.lock();
    if (!o || o->destroyed()) return true;
    if (time_.time + 1e-6 < d.second) return false;
    due.push_back(o);
    return true;
  });
  for (auto& o : due) MarkDestroyed(o.get(), 0);
}

// The whole tree gets its OnDisable calls before the first OnDestroy, so no OnDestroy of this pass
// precedes a pending OnDisable elsewhere in the tree.
void Engine::TearDown(GameObject* go) {
  std::vector<GameObject*> objs;
  CollectTree(go, objs);
  // Copies: a callback may add components or children while we walk.
  for (GameObject* g : objs)
    for (auto c : std::vector(g->components_))
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
      }
  for (GameObject* g : objs) {
    for (auto c : std::vector(g->components_)) {
      if (c->freed_) continue;
      c->freed_ = true;
      if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
    g->freed_ = true;
  }
}

void Engine::Release(GameObject* go) {
  auto& list = go->SiblingList();
  std::erase_if(list, [go](auto& g) { return g.get() == go; });
}

// Repeats until the queue stays empty, because OnDisable and OnDestroy may destroy further
// objects. The locked pointer keeps the object alive through its own callbacks and its removal
// from the list.
void Engine::FreeDestroyed() {
  while (!pendingFree_.empty()) {
    auto list = std::move(pendingFree_);
    pendingFree_.clear();
    for (auto& w : list) {
      auto o = w.lock();
      if (!o) continue;
      if (auto go = std::dynamic_pointer_cast<GameObject>(o)) {
        // A child queued on its own may already have been torn down with its parent.
        if (go->freed_) continue;
        TearDown(go.get());
        Release(go.get());
      } else if (auto c = std::dynamic_pointer_cast<Component>(o)) {
        if (c->freed_) continue;
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
        c->freed_ = true;
        if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        if (GameObject* owner = c->owner_; owner && !owner->freed_)
          std::erase_if(owner->components_, [&](auto& x) { return x == c; });
      }
    }
  }
}

void Engine::MarkSurvivor(GameObject* root) {
  if (root->scene_ == survivors_.get()) return;
  auto& from = root->SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [root](auto& g) { return g.get() == root; });
  if (it == from.end()) return;
  // This copy keeps the object alive between leaving one list and joining the other.
  auto keep = *it;
  from.erase(it);
  AddRoot(std::move(keep), survivors_.get());
}

void Engine::UnloadScene(SceneData& scene) {
  // Works on a copy, since FreeDestroyed removes entries from scene.roots. The final clear drops
  // roots that callbacks added meanwhile.
  auto roots = scene.roots;
  for (auto& r : roots) MarkDestroyed(r.get(), 0);
  FreeDestroyed();
  scene.roots.clear();
}

}  // namespace engine
