#include "scenes/option_scene.h"

#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "scenes/help_screen.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

void BuildOptionScene() {
  engine::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  BuildOptionsScreen(canvas);
  // Below the switches' window, which leaves the lower part of the screen free.
  AddWayBackToTitle(canvas, {0.5f, 0}, {0, 110});
}

void RegisterOptionScene(int buildIndex) { engine::SceneManager::RegisterScene(kOption, buildIndex, BuildOptionScene); }

}  // namespace scenes
