#include "scenes/help_scene.h"

#include "frame/help.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "scenes/help_screen.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

void BuildHelpScene() {
  engine::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  HelpManager* help = BuildHelpScreen(canvas);
  // The help panel fills nearly the whole screen: it moves down to leave the top edge for the
  // way back.
  if (auto* rt = help->gameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, -55});
  AddWayBackToTitle(canvas, {0, 1}, {170, -55});
}

void RegisterHelpScene(int buildIndex) { engine::SceneManager::RegisterScene(kHelp, buildIndex, BuildHelpScene); }

}  // namespace scenes
