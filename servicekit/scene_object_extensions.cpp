/*
 * Creates, copies and retires scene objects through static helpers that keep no state. Creation
 * and cloning return null when there is nothing to work from, so callers must check the result.
 * Destroy first strips the object, because it may remain in the scene until its delay runs out.
 */
#include "servicekit/scene_object_extensions.h"

#include "frame/debug.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/engine/resources.h"

namespace Tarvo {

engine::GameObject* SceneObjectExtensions::CreateFromResources(const std::string& path) {
  auto maker = engine::Resources::Load<SceneObjectTemplate>(path);
  // A missing template, an empty maker and a maker that returns null all end in the same log line.
  engine::GameObject* made = maker && maker->make ? maker->make() : nullptr;
  if (!made) {
    Debug::LogError("CreateFromResources: nothing to make at \"" + path + "\"");
    return nullptr;
  }
  // "ui/Card" gives "Card". Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  made->SetName(path.substr(path.find_last_of('/') + 1));
  return made;
}

void SceneObjectExtensions::Destroy(engine::GameObject* self, float time) {
  if (!engine::IsAlive(self) || !engine::Engine::CurrentOrNull() || engine::Application::quitRequested()) return;
  self->SetActive(false);
  // During the delay, a search for the old name no longer finds this object.
  self->SetName(DestroyedName);
  engine::Transform* t = self->transform();
  // Detached before the position is reset, so local zero is then the world origin rather than the
  // old parent's position.
  t->SetParent(nullptr);
  t->SetLocalScale(engine::Vector3::zero());
  t->SetLocalPosition(engine::Vector3::zero());
  // Tests the shared material first, so material() is not asked for a copy when the renderer has
  // none.
  if (auto* renderer = self->GetComponent<engine::Renderer>(); renderer && renderer->sharedMaterial()) {
    // material() is this renderer's own copy: clearing it leaves every other user of the shared
    // material (and its texture) as it was.
    renderer->material()->SetMainTexture(nullptr);
    renderer->SetMaterial(nullptr);
  }
  engine::Destroy(self, time);
}

engine::GameObject* SceneObjectExtensions::Clone(const engine::GameObject* self, std::optional<bool> active,
                                                 engine::Transform* parent) {
  if (!engine::IsAlive(self)) return nullptr;
  const engine::Transform* source = self->transform();
  engine::GameObject* copy = engine::Instantiate(self, parent ? parent : source->parent());
  if (!copy) return nullptr;
  copy->SetName(self->name());
  engine::Transform* t = copy->transform();
  // Local values are copied unchanged, so under a parent placed or scaled differently the copy
  // appears elsewhere in the world.
  t->SetLocalPosition(source->localPosition());
  t->SetLocalScale(source->localScale());
  t->SetLocalRotation(source->localRotation());
  // Without a value, the copy keeps the active state Instantiate gave it.
  if (active) copy->SetActive(*active);
  return copy;
}

}  // namespace Tarvo
