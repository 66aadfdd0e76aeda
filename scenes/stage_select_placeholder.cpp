/*
 * Puts up a backdrop, two keyed labels and the shared way back to the title. It registers under
 * kStageSelect, the name BuildStageSelectScene also uses, so the title's knight's-tour button
 * leads to whichever builder holds that name.
 */
#include "scenes/stage_select_placeholder.h"

#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

void BuildStageSelectPlaceholder() {
  engine::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  ui_kit::MakeText("StageSelectTitle", canvas, {0.5f, 1}, {0, -300}, {900, 140}, "cha0", 80);
  ui_kit::MakeText("NotYetText", canvas, {0.5f, 0.5f}, {0, 100}, {900, 300}, "cha16", 48);
  AddWayBackToTitle(canvas, {0.5f, 0}, {0, 300});
}

void RegisterStageSelectPlaceholder(int buildIndex) {
  engine::SceneManager::RegisterScene(kStageSelect, buildIndex, BuildStageSelectPlaceholder);
}

}  // namespace scenes
