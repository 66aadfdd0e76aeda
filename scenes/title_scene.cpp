#include "scenes/title_scene.h"

#include <functional>
#include <optional>
#include <string>

#include "frame/escape_manager.h"
#include "frame/exit_dialog.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "frame/sound_manager.h"
#include "frame/title_manager.h"
#include "frame/widgets/button_sound.h"
#include "frame/widgets/dialog_display.h"
#include "frame/widgets/dialog_open_close.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "play/game_setting_manager.h"
#include "play/piece_manager.h"
#include "scenes/network_manager_object.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"
#include "servicekit/general.h"
#include "servicekit/incentive_controller.h"
#include "servicekit/market_induction.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

constexpr Color kBackdrop{0.07f, 0.08f, 0.10f, 1};
constexpr Vector2 kMenuButton{680, 112};

// Which opponent the set-up screen starts with, and what its person option means (unset: the
// back-end's choice); the set-up screen decides the rest.
void ToSetUp(bool computer, bool computerFellow, std::optional<bool> personOnline = std::nullopt) {
  SaveData::SetCPU(computer);
  SaveData::SetCPUFellow(computerFellow);
  GameSettingManager::PersonOnline = personOnline;
  SceneChange::FadeInOut(kGameSetting);
}

void BuildExitDialog(TitleManager* title, GameObject* canvas) {
  MenuDialog d = MakeMenuDialog("ExitDialog", canvas, {820, 460});
  GameObject* layer = d.root;
  GameObject* window = d.frame;
  MakeText("ExitText", window, {0.5f, 1}, {0, -120}, {760, 140}, "t8", 50);
  engine::Ref<TitleManager> ref(title);
  engine::Ref<GameObject> dialog(layer);
  engine::Button* yes = MenuButton("ExitYes", window, {0.5f, 0}, {-ExitDialog::SideNormalPosition, 100},
                                   {ExitDialog::SideNormalSize, 110}, "t9", [ref] {
                                     if (ref) ref->ExitButton();
                                   });
  engine::Button* no = MenuButton("ExitNo", window, {0.5f, 0}, {ExitDialog::SideNormalPosition, 100},
                                  {ExitDialog::SideNormalSize, 110}, "t15",
                                  [dialog] { dialog_display::Close(dialog.get()); }, true);
  // The link sits between the two when the back-end offers one; its title may have two lines.
  auto* exit = layer->AddComponent<ExitDialog>();
  engine::Ref<ExitDialog> exitRef(exit);
  engine::Button* link = MenuButton("ExitLink", window, {0.5f, 0}, {0, 100}, {230, 110}, "", [exitRef] {
    if (exitRef) exitRef->UrlButtonOpen();
  }, false, 30);
  exit->leftButton = yes->GetComponent<engine::Image>();
  exit->rightButton = no->GetComponent<engine::Image>();
  exit->urlButton = link->gameObject();
  // The dialog is hidden by now, so the search is told to include inactive objects.
  exit->buttonText = link->GetComponentInChildren<engine::Text>(true);
  title->exitDialog = layer;
}

// The campaign of the title's spot, when the back-end has one for this occasion.
constexpr int kTitleIncentiveSpot = 1;

void BuildIncentiveDialog(TitleManager* title, GameObject* canvas) {
  MenuDialog d = MakeMenuDialog("IncentiveDialog", canvas, {860, 640});
  // On an object of its own: the dialog stays hidden until a campaign wins.
  auto* manager = GameObject::Create("Incentive")->AddComponent<IncentiveManager2>();
  manager->_spot = kTitleIncentiveSpot;
  manager->incentiveDialog = d.root;
  manager->titleText = MakeText("IncentiveTitle", d.frame, {0.5f, 1}, {0, -90}, {800, 100}, "", 50);
  manager->messageText = MakeText("IncentiveMessage", d.frame, {0.5f, 1}, {0, -260}, {800, 220}, "", 40);
  engine::Ref<IncentiveManager2> ref(manager);
  engine::Button* yes = MenuButton("IncentiveYes", d.frame, {0.5f, 0}, {-200, 100}, {340, 110}, "", [ref] {
    if (ref) ref->Yes();
  });
  engine::Button* no = MenuButton("IncentiveNo", d.frame, {0.5f, 0}, {200, 100}, {340, 110}, "", [ref] {
    if (ref) ref->No();
  }, true);
  manager->yesButtonText = yes->GetComponentInChildren<engine::Text>(true);
  manager->noButtonText = no->GetComponentInChildren<engine::Text>(true);
  // The back key says no, as the no button does.
  title->promptsOverExit.push_back([ref] {
    if (!ref || !dialog_display::IsOpen(ref->incentiveDialog.get())) return false;
    ref->No();
    return true;
  });
}

// The store-update prompt over the whole menu. Its holder stays active so that the prompt can
// check each frame for an announcement; the close button hides the holder with the dialog.
void BuildUpdateDialog(TitleManager* title, GameObject* canvas) {
  GameObject* holder = MakeStretch("MarketInduction", canvas)->gameObject();
  auto* market = holder->AddComponent<MarketInduction>();
  MenuDialog d = MakeMenuDialog("UpdateDialog", holder, {860, 760});
  engine::Ref<MarketInduction> ref(market);
  market->dialogObject = d.root;
  market->titleText = MakeText("UpdateTitle", d.frame, {0.5f, 1}, {0, -90}, {800, 100}, "", 50);
  market->titleSubText = MakeText("UpdateMessage", d.frame, {0.5f, 1}, {0, -280}, {780, 260}, "", 40);
  MenuButton("UpdateYes", d.frame, {0.5f, 0}, {0, 240}, {420, 110}, "upd1", [ref] {
    if (ref) ref->YesButton();
  });
  market->closeButton = MenuButton("UpdateClose", d.frame, {0.5f, 0}, {0, 100}, {420, 110}, "t16", [ref] {
                          if (ref) ref->NoButton();
                        }, true)->gameObject();
  // The back key closes the prompt as its close button does; a forced one has none and stays.
  // It lies above a campaign, so the key is its first.
  title->promptsOverExit.insert(title->promptsOverExit.begin(), [ref] {
    if (!ref || !ref->gameObject()->activeInHierarchy() || !dialog_display::IsOpen(ref->dialogObject.get())) return false;
    if (ref->closeButton && ref->closeButton->activeSelf()) ref->NoButton();
    return true;
  });
}

}  // namespace

// Builds the button from its parts instead of calling MakeButton, whose listener has a fixed click
// sound; here ButtonSound picks the sound from cancel. An empty key leaves the label blank, for
// callers that fetch the Text and hand it on.
engine::Button* MenuButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           const std::string& key, std::function<void()> onClick, bool cancel, int fontSize) {
  engine::Image* bg = MakeImage(name, parent, anchor, pos, size, palette::button);
  auto* button = bg->gameObject()->AddComponent<engine::Button>();
  auto* sound = bg->gameObject()->AddComponent<ButtonSound>();
  MakeText("Text", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, size, key, fontSize, palette::buttonText);
  engine::Ref<ButtonSound> soundRef(sound);
  // The sound goes first, because the action may hide the dialog or leave the scene. An empty
  // action is skipped, as calling an empty std::function would throw.
  button->onClick().AddListener([soundRef, cancel, onClick = std::move(onClick)] {
    if (soundRef) soundRef->Play(cancel);
    if (onClick) onClick();
  });
  return button;
}

// The filter is created before the frame so that the frame draws over it, and both take their
// names from DialogOpenClose's constants. Callers add their contents to frame and show or hide
// root. Since root comes back inactive, searches inside it have to include inactive objects.
MenuDialog MakeMenuDialog(const std::string& name, GameObject* canvas, Vector2 frameSize) {
  GameObject* root = MakeStretch(name, canvas)->gameObject();
  MakeStretch(DialogOpenClose::BackFilterName, root)->gameObject()->AddComponent<engine::Image>()->SetColor(
      palette::dim);
  GameObject* frame =
      MakeImage(DialogOpenClose::FrameName, root, {0.5f, 0.5f}, {0, 0}, frameSize, palette::panel)->gameObject();
  root->AddComponent<DialogOpenClose>();
  root->SetActive(false);
  return {root, frame};
}

// Call this before adding anything else to the canvas: later siblings draw on top, and this opaque
// image would cover what came before it.
void AddBackdrop(GameObject* canvas) {
  engine::RectTransform* rt = MakeStretch("Backdrop", canvas);
  rt->gameObject()->AddComponent<engine::Image>()->SetColor(kBackdrop);
}

// The button fades to the same scene that the escape object is given as its target, so changing
// the destination means changing both. The escape object is made outside the canvas, and one call
// per screen is enough.
engine::Button* AddWayBackToTitle(GameObject* canvas, Vector2 anchor, Vector2 pos) {
  engine::Button* back = MenuButton("BackButton", canvas, anchor, pos, {300, 110}, "t24",
                                    [] { SceneChange::FadeInOut(kTitle); }, true);
  GameObject::Create("Escape")->AddComponent<EscapeManager>()->sceneName = kTitle;
  return back;
}

void BuildTitleScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  auto* title = canvas->AddComponent<TitleManager>();
  engine::Ref<TitleManager> ref(title);
  MakeText("TitleText", canvas, {0.5f, 1}, {0, -230}, {900, 200}, "t0", 120);
  MakePicture("TitlePieces", canvas, {0.5f, 1}, {0, -390}, {600, 110}, TextSprite("♚♛♜♝♞♟", {600, 110}));

  float y = -560;
  auto menu = [&](const char* name, const char* key, std::function<void()> action) {
    engine::Button* b = MenuButton(name, canvas, {0.5f, 1}, {0, y}, kMenuButton, key,
                                   [ref, action = std::move(action)] {
                                     if (!ref) return;
                                     action();
                                   });
    y -= 138;
    return b;
  };
  // Every way in but the knight's tour starts a match, even after a knight's-tour stage.
  auto match = [ref](std::function<void()> then) {
    return [ref, then = std::move(then)] {
      ref->SetKnightTour(false);
      then();
    };
  };
  menu("VsComputerButton", "t18", match([] { ToSetUp(true, false); }));
  // Two people on this device, whatever the back-end makes of the set-up screen's person.
  menu("TwoPlayersButton", "t17", match([] { ToSetUp(false, false, false); }));
  // Straight into the game it names, at the stored levels, as the set-up screen's own button
  // starts it; the set-up screen is where the levels are chosen.
  menu("ComputerVsComputerButton", "t19", match([] {
    SaveData::SetCPUFellow(true);
    PieceManager::LoadKifuNo = 0;
    SceneChange::FadeInOut(kGame);
  }));
  // The set-up screen's person is the online opponent, and its start opens the online choice.
  engine::Button* net = menu("NetPlayButton", "t6", match([] { ToSetUp(false, false, true); }));
  title->netPlayButton = net;
  engine::Image* lock = MakePicture("NetPlayLock", net->gameObject(), {1, 0.5f}, {-60, 0}, {80, 80},
                                    TextSprite("✕", {80, 80}), {0.35f, 0.1f, 0.1f, 1});
  title->lockImage = lock->gameObject();
  menu("KnightTourButton", "t5", [ref] {
    ref->SetKnightTour(true);
    SceneChange::FadeInOut(kStageSelect);
  });
  menu("KifuListButton", "t2", match([] { SceneChange::FadeInOut(kKifuList); }));
  menu("RecordButton", "t7", match([] { SceneChange::FadeInOut(kRecord); }));
  menu("OptionButton", "t3", match([] { SceneChange::FadeInOut(kOption); }));
  menu("HelpButton", "t4", match([] { SceneChange::FadeInOut(kHelp); }));
  title->UpdateNetPlay();

  BuildExitDialog(title, canvas);
  // The update prompt matters more than a campaign, so it lies above it.
  BuildIncentiveDialog(title, canvas);
  BuildUpdateDialog(title, canvas);
  // The back-end's settings for this run: the update prompt, the rating prompt's counts and
  // texts, the online switches and the exit dialog's link.
  GameObject::Create("GeneralController")->AddComponent<GeneralController>();
  // Matchmaking starts here: it asks the back-end for the hub servers once per run.
  BuildNetworkManagerObject();

  auto* music = GameObject::Create("Music")->AddComponent<PlaySound>();
  music->_bgm = true;
  music->_name = "bgm_title";
  music->_onEnable = true;
  music->SetEnabled(false);
  music->SetEnabled(true);
}

void RegisterTitleScene(int buildIndex) { engine::SceneManager::RegisterScene(kTitle, buildIndex, BuildTitleScene); }

}  // namespace scenes
