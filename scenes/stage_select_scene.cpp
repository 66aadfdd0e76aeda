/*
 * Builds the stage picker: tabs and arrows above a vertical list that reuses a few rows for a
 * whole page of stages. The tabs, arrows and debug buttons call into one StageSelectManager, which
 * also holds the widgets. The list works the other way round: InfiniteScroll calls back with an
 * item number and a row object, and the manager handles that row. A tap on a stage goes to the
 * StageButton on the tapped object.
 */
#include "scenes/stage_select_scene.h"

#include <string>

#include "frame/debug.h"
#include "frame/escape_manager.h"
#include "frame/scene_change.h"
#include "frame/widgets/infinite_scroll.h"
#include "knighttour/stage_select_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_scroll_rect.h"
#include "play/piece_manager.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

// Equal to the column step in BuildStageButton, so buttons of 210 have gaps of 30 both ways.
constexpr float kRowHeight = 240;
constexpr float kButtonSize = 210;
// Rows made for the list: enough to cover the view and the two rows kept off each end.
constexpr int kRows = 9;
// 1320 / 240 = 5.5, so parts of up to seven rows can be in view at once, fewer than the nine made.
constexpr Vector2 kViewSize{1000, 1320};
// Labels on buttons that light white when they can be pressed, grey when not.
constexpr engine::Color kLabel{0.12f, 0.14f, 0.2f, 1};

// The search includes inactive children; a button without a text is left as it is.
void DarkLabel(engine::Button* button) {
  if (auto* text = button->gameObject()->GetComponentInChildren<engine::Text>(true)) text->SetColor(kLabel);
}

// One stage button: its frame takes the tap, the number in it, the clear mark at its corner.
StageButton* BuildStageButton(GameObject* row, int k) {
  // For k = 0 to 3 the centres are -360, -120, 120 and 360. The 1.5 is half the last index, so it
  // has to change with GroupNum.
  float x = (static_cast<float>(k) - 1.5f) * 240;
  // No action is passed, because the StageButton that takes the tap can only be added once this
  // object exists; its listener follows at the end.
  engine::Button* frame = MakeButton("StageButton" + std::to_string(k), row, {0.5f, 0.5f}, {x, 0},
                                     {kButtonSize, kButtonSize}, "", nullptr, "", 64);
  auto* button = frame->gameObject()->AddComponent<StageButton>();
  button->backFrame = frame;
  // Looked up before the clear mark brings in a Text of its own, so this can only be the number
  // label.
  button->stageNoText = frame->gameObject()->GetComponentInChildren<engine::Text>(true);
  DarkLabel(frame);
  // The centre lies 36 in from the top right corner, which leaves a margin of 8 around the 56 wide
  // mark.
  engine::Image* mark = MakeImage("ClearMark", frame->gameObject(), {1, 1}, {-36, -36}, {56, 56},
                                  {0.95f, 0.78f, 0.2f, 1});
  MakeText("Check", mark->gameObject(), {0.5f, 0.5f}, {0, 0}, {56, 56}, "", 40, {0.2f, 0.15f, 0.05f, 1},
           engine::TextAnchor::MiddleCenter, "✓");
  button->clearObject = mark->gameObject();
  frame->onClick().AddListener(button, &StageButton::GoStage);
  return button;
}

InfiniteScroll* BuildStageList(GameObject* screen, StageSelectManager* m) {
  engine::Image* view = MakeImage("StageScrollView", screen, {0.5f, 0.5f}, {0, -140}, kViewSize, {0, 0, 0, 0.25f});
  view->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = MakeRect("Content", view->gameObject(), {0.5f, 1}, {0, 0}, {kViewSize.x, 0});
  // Stretched across the view, so the size delta's x of 0 set below means exactly the view's
  // width.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  // Hung from its top edge: y = 0 shows the first row, and the height of 240 * 100 / 4 = 6000
  // extends downwards.
  content->SetPivot({0.5f, 1});
  // One page of 25 rows: the list stops at the page's end.
  content->SetSizeDelta({0, kRowHeight * StageSelectManager::DispMax / StageSelectManager::GroupNum});
  content->SetAnchoredPosition({0, 0});
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);

  engine::RectTransform* proto = MakeRect("StageRow", content->gameObject(), {0.5f, 1}, {0, 0}, {kViewSize.x, kRowHeight});
  proto->SetPivot({0.5f, 1});
  auto* group = proto->gameObject()->AddComponent<StageButtonGroup>();
  // Added from left to right, so an index in the list is also the button's column.
  for (int k = 0; k < StageSelectManager::GroupNum; ++k) group->stageButtonList.emplace_back(BuildStageButton(proto->gameObject(), k));

  auto* list = content->gameObject()->AddComponent<InfiniteScroll>();
  list->itemPrototype = proto;
  list->instantateItemCount = kRows;
  engine::Ref<StageSelectManager> ref(m);
  // The manager lives on an object of its own, so the handle is checked on each call in case it
  // has gone before the list.
  list->onUpdateItem.AddListener([ref](int item, GameObject* row) {
    if (ref) ref->OnUpdateItem(item, row);
  });
  // Rows are made in the list's start, which may come after the screen's: fill them then too, so
  // the first frame already shows the page.
  list->startEndAction = [ref] {
    if (ref) ref->SetItemAll();
  };
  return list;
}

}  // namespace

void BuildStageSelectScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  GameObject* screen = MakeStretch("StageSelect", canvas)->gameObject();
  screen->AddComponent<engine::Image>()->SetColor(palette::panel);
  // Created before the controls, since their callbacks capture the handle to it.
  auto* m = GameObject::Create("StageSelectManager")->AddComponent<StageSelectManager>();
  engine::Ref<StageSelectManager> ref(m);

  MakeText("Heading", screen, {0.5f, 1}, {0, -80}, {700, 90}, "cha0", 56);
  MakeButton("BackButton", screen, {0, 1}, {150, -80}, {260, 100}, "t34", [] { SceneChange::FadeInOut(kTitle); }, "",
             40);
  GameObject::Create("Escape")->AddComponent<EscapeManager>()->sceneName = kTitle;
  const char* tabKeys[3] = {"cha1", "cha2", "cha3"};
  const char* tabNames[3] = {"Move3Tab", "Move6Tab", "Move9Tab"};
  for (int i = 0; i < 3; ++i) {
    // The centres are -330, 0 and 330, which leaves 20 between tabs 310 wide.
    engine::Button* tab = MakeButton(tabNames[i], screen, {0.5f, 1}, {(static_cast<float>(i) - 1) * 330, -210},
                                     {310, 110}, tabKeys[i], [ref, i] {
                                       if (ref) ref->ChangeTab(i);
                                     });
    DarkLabel(tab);
    // Stored in the order of the index given to ChangeTab, so entry i is the background of tab i.
    m->moveTabList.emplace_back(tab->GetComponent<engine::Image>());
  }
  m->titleText = MakeText("TitleText", screen, {0.5f, 1}, {0, -340}, {600, 90}, "", 52);
  m->leftButton = MakeButton("LeftButton", screen, {0.5f, 1}, {-400, -340}, {160, 100}, "", [ref] {
    if (ref) ref->PagePrev();
  }, "◀", 52);
  m->rightButton = MakeButton("RightButton", screen, {0.5f, 1}, {400, -340}, {160, 100}, "", [ref] {
    if (ref) ref->PageNext();
  }, "▶", 52);
  DarkLabel(m->leftButton.get());
  DarkLabel(m->rightButton.get());
  // The link runs both ways: the list reports to the manager through its callbacks, and the
  // manager reaches the list through this field.
  m->infiniteScroll = BuildStageList(screen, m);

  // Tested while the scene is built: outside a debug build these two buttons are not created at
  // all.
  if (Debug::isDebugBuild()) {
    MakeButton("DebugStagePlus100", screen, {0, 0}, {170, 70}, {300, 90}, "", [ref] {
      if (ref) ref->DebugStagePlus100();
    }, "+100", 40);
    MakeButton("DebugStage99", screen, {1, 0}, {-170, 70}, {300, 90}, "", [ref] {
      if (ref) ref->DebugStage99();
    }, "99", 40);
  }
}

void RegisterStageSelectScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kStageSelect, buildIndex, BuildStageSelectScene);
}

}  // namespace scenes
