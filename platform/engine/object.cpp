/*
 * Hands out object ids and passes destruction and scene survival on to the current engine.
 */
#include "platform/engine/object.h"

#include <atomic>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
int NextId() {
  // Atomic, so objects made on different threads still get different ids.
  static std::atomic<int> next{1};
  return next++;
}
}  // namespace

Object::Object() : id_(NextId()) {}
// The base is default-constructed so the copy doesn't take over the original's ownership;
// destroyed_ starts false again.
Object::Object(const Object& other) : std::enable_shared_from_this<Object>(), name_(other.name_), id_(NextId()) {}

void Destroy(Object* o, float delaySeconds) {
  if (!o) return;
  if (Engine* e = Engine::CurrentOrNull()) e->MarkDestroyed(o, delaySeconds);
}

void DontDestroyOnLoad(Object* o) {
  if (!IsAlive(o)) return;
  GameObject* go = dynamic_cast<GameObject*>(o);
  // A component stands for the object it sits on.
  if (!go)
    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
  if (!go) return;
  if (go->parentObject()) {
    Log::Warning("DontDestroyOnLoad only works for root objects", go);
    return;
  }
  Engine::Current().MarkSurvivor(go);
}

}  // namespace engine
