#include "scenes/main_scene.h"

#include "frame/main_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_graphic.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes {

using namespace ui_kit;

void BuildMainScene() {
  // The manager sits on its own root so that it alone survives the scene loads; the widgets
  // belong to "Main" and go with it.
  engine::GameObject* host = engine::GameObject::Create("MainManager");
  auto* manager = host->AddComponent<MainManager>();

  engine::GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::Image* bg = MakeImage("TitleBg", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {0.07f, 0.08f, 0.10f, 1});
  bg->gameObject()->SetActive(false);
  engine::Image* logo = MakePicture("TitleLogo", canvas, {0.5f, 0.5f}, {0, 0}, {800, 240}, TextSprite("Chess", {800, 240}),
                                    {1, 1, 1, 0});
  engine::Image* loading = MakeImage("Loading", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {0, 0, 0, 0.4f});
  MakeText("LoadingText", loading->gameObject(), {0.5f, 0}, {0, 200}, {800, 100}, "", 44, palette::text,
           engine::TextAnchor::MiddleCenter, "Loading...");

  manager->titleBg = bg->gameObject();
  manager->titleLogo = logo;
  manager->loadingObject = loading->gameObject();
}

void RegisterMainScene(int buildIndex) { engine::SceneManager::RegisterScene(kMain, buildIndex, BuildMainScene); }

}  // namespace scenes
