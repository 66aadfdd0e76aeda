/*
 * Assembles the match scene and wires it to one PieceManager. BuildGameScene creates the
 * controller first, since the camera, board, HUD, panel, way-out and ad builders all take it and
 * store what they make in its fields or register it as a listener. The loaded pictures are shared
 * by the board, HUD and panels. The two helpers in game_parts give the other builders buttons that
 * act on the controller and dimmed modal windows.
 */
#include "scenes/game_scene.h"

#include "frame/sound_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "play/piece_manager.h"
#include "play/play_hooks.h"
#include "servicekit/ad_banner.h"
#include "servicekit/ad_placements.h"
#include "play/trace_holder.h"
#include "scenes/analytics_hooks.h"
#include "scenes/game_scene_parts.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace game_parts {

// The button keeps a reference instead of the bare PieceManager, and a press after the controller
// is gone does nothing. Actions get the live controller as an argument and so need not capture it.
engine::Button* ControllerButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                 engine::Vector2 pos, engine::Vector2 size, const std::string& key, PieceManager& pm,
                                 std::function<void(PieceManager&)> action, const std::string& text) {
  engine::Ref<PieceManager> ref(&pm);
  return ui_kit::MakeButton(name, parent, anchor, pos, size, key, [ref, action = std::move(action)] {
    if (PieceManager* p = ref.get()) action(*p);
  }, text);
}

// Returns the inner window, to which content is added, and not the dimmed layer around it. To show
// or hide the dialog, switch the window's parent: hiding the window alone would leave the dim
// layer covering the screen.
engine::GameObject* ModalWindow(const std::string& name, engine::GameObject* canvas, engine::Vector2 size) {
  engine::GameObject* layer = ui_kit::MakeStretch(name, canvas)->gameObject();
  layer->AddComponent<engine::Image>()->SetColor(ui_kit::palette::dim);
  return ui_kit::MakeImage("Window", layer, {0.5f, 0.5f}, {0, 0}, size, ui_kit::palette::panel)->gameObject();
}

}  // namespace game_parts

namespace {

// The banner at the bottom and the two result interstitials; the controller hears the latter.
void BuildAds(PieceManager& pm) {
  using namespace Tarvo::Ad;
  engine::GameObject* ads = engine::GameObject::Create("Ads");
  auto* banner = CreatePlacement("AdBanner", ads, Spot::Banner, SharedBannerView());
  auto* bannerListener = banner->gameObject()->AddComponent<AdBanner>();
  bannerListener->adLauncher = banner;
  banner->AddListener(bannerListener);
  // Both result placements draw on the same shared interstitial view, and differ in their spot.
  auto* result = CreatePlacement("AdResultInterstitial", ads, Spot::ResultInterstitial, SharedInterstitialView());
  auto* knight = CreatePlacement("AdResultInterstitialKnightTour", ads, Spot::KnightTourResultInterstitial,
                                 SharedInterstitialView());
  result->AddListener(&pm);
  knight->AddListener(&pm);
  // The controller receives wrappers around the placements, one field for ordinary results and one
  // for the knight's tour.
  pm.adLancherResultIntersitital = std::make_shared<LauncherAdPlacement>(result);
  pm.adLancherResultIntersititalKnightTour = std::make_shared<LauncherAdPlacement>(knight);
}

}  // namespace

void BuildGameScene() {
  using namespace game_parts;
  AddAnalyticsSender();
  engine::GameObject* board = engine::GameObject::Create("Board");
  // Files run across the screen and ranks up it.
  board->transform()->SetLocalEulerAngles({0, -90, 0});
  engine::GameObject* controller = engine::GameObject::Create("PieceManager");
  auto* holder = controller->AddComponent<TraceHolder>();
  auto* pm = controller->AddComponent<PieceManager>();
  pm->traceHolder = holder;

  BoardPictures pictures = BoardPictures::Load();
  BuildCamera(*pm);
  BuildBoard(*pm, board, pictures);
  engine::GameObject* canvas = ui_kit::MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  // The HUD goes into the canvas before the panels, so panels that open later are drawn over the
  // tags and footer.
  BuildHud(*pm, canvas, pictures);
  BuildPanels(*pm, canvas, pictures);
  BuildWayOut(*pm);
  BuildAds(*pm);

  auto* music = engine::GameObject::Create("Music")->AddComponent<PlaySound>();
  music->_bgm = true;
  music->_name = "bgm_game";
  music->_onEnable = true;
  // The fields above were set after AddComponent, so the component is switched off and on to go
  // through enabling again with its name and flags in place.
  music->SetEnabled(false);
  music->SetEnabled(true);
}

void RegisterGameScene(int buildIndex) { engine::SceneManager::RegisterScene("Game", buildIndex, BuildGameScene); }

}  // namespace scenes
