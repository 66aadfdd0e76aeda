/*
 * Builds the canvas object that carries NetworkManagerCustom, with the join overlay and the friend
 * match error as its children. Because they hang under the manager's own object, they survive
 * scene loads together with it. The two helpers fill the manager's fields, through which it can
 * show them later.
 */
#include "scenes/network_manager_object.h"

#include "frame/widgets/dialog_display.h"
#include "online/network_manager_custom.h"
#include "platform/engine/object.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::GameObject;
using namespace ui_kit;

// Darker than a dialog's filter: while a join runs nothing under it can be reached.
constexpr Color kOverlay{0, 0, 0, 0.8f};

void BuildLoadingOverlay(NetworkManagerCustom* manager, GameObject* canvas) {
  // The zero size is a placeholder; Stretch then fits the overlay to the canvas.
  engine::Image* overlay = MakeImage("LoadingObject", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0}, kOverlay);
  overlay->rectTransform()->Stretch();
  GameObject* layer = overlay->gameObject();
  GameObject* window = MakeImage("LoadingWindow", layer, {0.5f, 0.5f}, {0, 0}, {860, 520}, palette::panel)->gameObject();
  MakeText("LoadingText", window, {0.5f, 0.5f}, {0, 130}, {800, 140}, "net2", 52);
  MakeText("LoadingSubText", window, {0.5f, 0.5f}, {0, 20}, {800, 90}, "net14", 40);
  engine::Ref<NetworkManagerCustom> ref(manager);
  // Cancelling only asks the manager to disconnect; hiding the overlay is not done here.
  MenuButton("LoadingCancelButton", window, {0.5f, 0.5f}, {0, -160}, {400, 120}, "net11", [ref] {
    if (ref) ref->Disconnect();
  }, true);
  layer->SetActive(false);
  manager->loadingObject = layer;
}

void BuildFriendMatchError(NetworkManagerCustom* manager, GameObject* canvas) {
  MenuDialog d = MakeMenuDialog("FriendMatchError", canvas, {860, 460});
  engine::Text* same = MakeText("SamePasswordText", d.frame, {0.5f, 1}, {0, -150}, {800, 200}, "net17", 44);
  // Both texts occupy the same spot, so only one may be visible at a time; the manager receives
  // both objects to choose from.
  engine::Text* notFound = MakeText("NotFindText", d.frame, {0.5f, 1}, {0, -150}, {800, 200}, "net18", 44);
  engine::Ref<GameObject> panel(d.root);
  MenuButton("FriendMatchErrorClose", d.frame, {0.5f, 0}, {0, 100}, {320, 110}, "t16",
             [panel] { dialog_display::Close(panel.get()); }, true);
  manager->friendMatchError = d.root;
  manager->samePasswordText = same->gameObject();
  manager->notFindText = notFound->gameObject();
}

}  // namespace

NetworkManagerCustom* BuildNetworkManagerObject() {
  // Only the first object of the run survives loads: a later one stays inert by design and must
  // not pile up beside it.
  const bool serving = !NetworkManagerCustom::Instance;
  GameObject* canvas = MakeCanvas("NetworkManager", kNetworkCanvasSortingOrder);
  // The test for an earlier Instance comes before this, since a component that registers itself
  // when added would otherwise hide that it is the first.
  auto* manager = canvas->AddComponent<NetworkManagerCustom>();
  BuildLoadingOverlay(manager, canvas);
  BuildFriendMatchError(manager, canvas);
  if (serving) engine::DontDestroyOnLoad(canvas);
  return manager;
}

}  // namespace scenes
