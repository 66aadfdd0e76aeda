#include "scenes/main_scene.h"

#include "frame/main_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_graphic.h"
#include "play/play_hooks.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"
#include "servicekit/ad_launcher.h"
#include "servicekit/ad_placements.h"
#include "servicekit/ad_video.h"

namespace scenes {

using namespace ui_kit;

namespace {

// The knight's tour asks the start-up manager for its rewarded video through the play hooks.
class MainManagerVideo final : public RewardedVideo {
 public:
  bool VideoReadey() const override { return MainManager::VideoReadey(); }
  void ShowVideo(std::function<void()> rewardAction) override {
    if (MainManager::Instance) MainManager::Instance->ShowVideo(std::move(rewardAction));
  }
};

// The rewarded-video placement under the manager, so it survives the scene loads with it.
Tarvo::Ad::AdVideo* BuildAdVideo(engine::GameObject* host) {
  Tarvo::Ad::AdLauncher* launcher =
      Tarvo::Ad::CreatePlacement("AdVideo", host, Tarvo::Ad::Spot::RewardedVideo, Tarvo::Ad::SharedRewardedView());
  auto* video = launcher->gameObject()->AddComponent<Tarvo::Ad::AdVideo>();
  video->adLancher = launcher;
  launcher->AddListener(video);
  return video;
}

}  // namespace

void BuildMainScene() {
  // The manager sits on its own root so that it alone survives the scene loads; the widgets
  // belong to "Main" and go with it.
  engine::GameObject* host = engine::GameObject::Create("MainManager");
  auto* manager = host->AddComponent<MainManager>();
  manager->adVideo = BuildAdVideo(host);
  PlayHooks::Current().video = std::make_shared<MainManagerVideo>();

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
