/*
 * Builds the statistics screen in code: a sideways scroll view over three pages, with navigation
 * around it. Each page builder creates its widgets and one template row, then stores them in the
 * fields of a manager component. The level and totals pages share one RecordManager, while the log
 * page adds a TaikyokuLogManager of its own. BuildRecordScene makes the view first, then the
 * pages, and last the RecordScrollManager that ties the view to the page buttons.
 */
#include "scenes/record_scene.h"

#include <string>

#include "frame/escape_manager.h"
#include "frame/scene_change.h"
#include "frame/widgets/dialog_display.h"
#include "frame/widgets/dialog_open_close.h"
#include "frame/widgets/snap_scroll_rect.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "play/record_manager.h"
#include "play/record_scroll_manager.h"
#include "play/taikyoku_log_manager.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

// Has to equal the number of Page calls in BuildRecordScene: the content width, the snap page
// count and the button groups all follow from it.
constexpr int kPages = 3;
// The view and a page are equally wide, so exactly one page fills the view once the scroll has
// snapped.
constexpr float kPageWidth = 1080;
constexpr float kPageHeight = 1500;
constexpr float kRowSpacing = 110;
constexpr engine::Color kRowBack{1, 1, 1, 0.06f};

// Pages are placed by their centres from the content's left edge: indexes 0, 1 and 2 land at x =
// 540, 1620 and 2700.
GameObject* Page(GameObject* content, int index) {
  return MakeRect("Page" + std::to_string(index), content, {0, 0.5f},
                  {kPageWidth * (static_cast<float>(index) + 0.5f), 0}, {kPageWidth, kPageHeight})
      ->gameObject();
}

// x is the cell's centre measured from the row's left edge, so x = 300 with width 180 spans 210 to
// 390. Column titles pass a key; the cells handed to a row node leave it empty.
engine::Text* Cell(const std::string& name, GameObject* row, float x, float width, const std::string& key = "",
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  return MakeText(name, row, {0, 0.5f}, {x, 0}, {width, 90}, key, 40, palette::text, align);
}

// The first row's centre; the others follow interbal apart below it.
GameObject* RowsContent(const std::string& name, GameObject* page, float top) {
  // The rect has no height, so a row anchored to its middle has its centre exactly at top.
  return MakeRect(name, page, {0.5f, 1}, {0, top}, {1000, 0})->gameObject();
}

// Fully transparent root of a template row that takes no touches. Level and loss rows add their
// visible tint as a child; log rows have none.
engine::Image* RowBack(const std::string& name, GameObject* parent) {
  engine::Image* back = MakeImage(name, parent, {0.5f, 0.5f}, {0, 0}, {1000, 100}, {0, 0, 0, 0});
  back->SetRaycastTarget(false);
  return back;
}

void BuildLevelPage(RecordManager* rm, GameObject* page) {
  // The header cells repeat the x and width values of the row cells below, so change both together
  // or the titles drift off their columns.
  GameObject* header = MakeRect("LevelHeader", page, {0.5f, 1}, {0, -60}, {1000, 100})->gameObject();
  Cell("Level", header, 110, 200, "t10");
  Cell("Win", header, 300, 180, "t13");
  Cell("Lose", header, 480, 180, "t14");
  Cell("Draw", header, 660, 180, "t89");
  Cell("Rate", header, 870, 240, "rec1");
  // The header ends 110 below the page's top and the first row begins at 120, the same gap of 10
  // that kRowSpacing leaves between rows 100 high.
  GameObject* content = RowsContent("LevelRows", page, -170);
  engine::Image* back = RowBack("RecordNodeOriginal", content);
  GameObject* row = back->gameObject();
  auto* node = row->AddComponent<RecordNode>();
  // Made before the cells, so it is drawn behind their text.
  node->back = MakeImage("Back", row, {0.5f, 0.5f}, {0, 0}, {1000, 100}, kRowBack);
  node->back->SetRaycastTarget(false);
  node->level = Cell("Level", row, 110, 200);
  node->win = Cell("Win", row, 300, 180);
  node->lose = Cell("Lose", row, 480, 180);
  node->draw = Cell("Draw", row, 660, 180);
  node->rate = Cell("Rate", row, 870, 240);
  rm->recordNodeOriginal = node;
  rm->content = content;
}

void BuildTotalsPage(RecordManager* rm, GameObject* page) {
  GameObject* totals = MakeRect("Totals", page, {0.5f, 1}, {0, -110}, {1000, 200})->gameObject();
  MakeText("PlayCountLabel", totals, {0, 1}, {250, -50}, {460, 90}, "rec0", 44, palette::text,
           engine::TextAnchor::MiddleLeft);
  rm->totalCountText = MakeText("TotalCountText", totals, {1, 1}, {-250, -50}, {460, 90}, "", 48);
  MakeText("WinRateLabel", totals, {0, 1}, {250, -150}, {460, 90}, "rec1", 44, palette::text,
           engine::TextAnchor::MiddleLeft);
  rm->rateCountText = MakeText("RateCountText", totals, {1, 1}, {-250, -150}, {460, 90}, "", 48);
  GameObject* content = RowsContent("LossRows", page, -300);
  engine::Image* back = RowBack("RecordLossNodeOriginal", content);
  GameObject* row = back->gameObject();
  auto* node = row->AddComponent<RecordLossNode>();
  node->backImage = MakeImage("Back", row, {0.5f, 0.5f}, {0, 0}, {1000, 100}, kRowBack);
  node->backImage->SetRaycastTarget(false);
  node->titleText = Cell("Title", row, 250, 460, "", engine::TextAnchor::MiddleLeft);
  // Held by its left edge, so a heading widens to the right.
  node->titleRect = dynamic_cast<engine::RectTransform*>(node->titleText->transform());
  node->titleRect->SetPivot({0, 0.5f});
  // Centre 250 less half the width of 460 gives 20, so the left edge stays where Cell had put it.
  node->titleRect->SetAnchoredPosition({20, 0});
  // From x = 20 this width reaches 920, across the number and rate columns, so it suits only rows
  // that leave those two empty.
  node->titleOnlyWidth = 900;
  node->numText = Cell("Num", row, 600, 200);
  node->rateText = Cell("Rate", row, 850, 260);
  rm->recordLossNodeOriginal = node;
  rm->lossContent = content;
  // Set once, here, on the manager that serves both this page and the level page.
  rm->interbal = kRowSpacing;
}

void BuildLogPage(RecordManager* rm, GameObject* page, GameObject* canvas) {
  MakeText("MatchHistory", page, {0.5f, 1}, {0, -60}, {900, 100}, "t54", 48);
  GameObject* content = RowsContent("LogRows", page, -170);
  GameObject* holder = MakeRect("TaikyokuLogManager", page, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* log = holder->AddComponent<TaikyokuLogManager>();
  engine::Image* back = RowBack("TaikyokuLogNodeOriginal", content);
  GameObject* row = back->gameObject();
  auto* node = row->AddComponent<TaikyokuLogNode>();
  node->date = Cell("Date", row, 170, 320);
  node->level = Cell("Level", row, 440, 220);
  node->sente = Cell("Sente", row, 640, 180);
  node->result = Cell("Result", row, 860, 240);
  // Hidden so that the template does not show up as an empty log row.
  row->SetActive(false);
  log->node = node;
  log->content = content;
  // 110 * 1.2 = 132 between centres, which leaves 32 between rows 100 high.
  log->interbal = kRowSpacing * 1.2f;

  // Parented to the canvas, not the page: inside the scroll view the mask would clip it and it
  // would slide along. As a later sibling of the screen it also covers the page buttons.
  GameObject* ask = MakeStretch("DeleteLogDialog", canvas)->gameObject();
  MakeStretch(DialogOpenClose::BackFilterName, ask)->gameObject()->AddComponent<engine::Image>()->SetColor(
      palette::dim);
  GameObject* window =
      MakeImage(DialogOpenClose::FrameName, ask, {0.5f, 0.5f}, {0, 0}, {820, 420}, palette::panel)->gameObject();
  // Added after the filter and the frame, the two children that carry the names this class
  // defines.
  ask->AddComponent<DialogOpenClose>();
  MakeText("Message", window, {0.5f, 1}, {0, -110}, {760, 140}, "rec2", 44);
  engine::Ref<GameObject> askRef(ask);
  engine::Ref<RecordManager> ref(rm);
  MakeButton("DeleteLogYes", window, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", [askRef, ref] {
    dialog_display::Close(askRef.get());
    if (ref) ref->DeleteLogData();
  });
  MakeButton("DeleteLogNo", window, {0.5f, 0}, {190, 100}, {300, 110}, "t15",
             [askRef] { dialog_display::Close(askRef.get()); });
  // Starts closed; DeleteLogButton opens it and either answer closes it.
  ask->SetActive(false);
  MakeButton("DeleteLogButton", page, {0.5f, 0}, {0, 90}, {400, 110}, "t55",
             [askRef] { dialog_display::Open(askRef.get()); });
}

// One button group a page, at the foot: the way to the pages on either side.
void BuildPageButtons(RecordScrollManager* sm, GameObject* screen) {
  engine::Ref<RecordScrollManager> ref(sm);
  for (int i = 0; i < kPages; ++i) {
    // All groups sit at one spot on the screen itself, outside the scroll view, so they do not
    // move with the pages.
    GameObject* group =
        MakeRect("RecordButton" + std::to_string(i), screen, {0.5f, 0}, {0, 90}, {1000, 120})->gameObject();
    // Page 0 gets only a next button, page 1 both, page 2 only a previous one, so no button asks
    // for a page outside 0 to 2.
    if (i > 0) {
      MakeButton("PrevPageButton", group, {0, 0.5f}, {150, 0}, {260, 110}, "t94", [ref, i] {
        if (ref) ref->SnapScrollRect(i - 1);
      });
    }
    if (i < kPages - 1) {
      MakeButton("NextPageButton", group, {1, 0.5f}, {-150, 0}, {260, 110}, "t124", [ref, i] {
        if (ref) ref->SnapScrollRect(i + 1);
      });
    }
    // Pushed in page order: entry i of the list is the group of page i.
    sm->recordButtonList.push_back(group);
  }
}

}  // namespace

void BuildRecordScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  GameObject* screen = MakeStretch("Record", canvas)->gameObject();
  screen->AddComponent<engine::Image>()->SetColor(palette::panel);
  MakeText("Heading", screen, {0.5f, 1}, {0, -80}, {600, 100}, "t7", 56);
  // A button leads back to the title, as the back key does.
  MakeButton("BackButton", screen, {0, 1}, {150, -80}, {260, 100}, "t34", [] { SceneChange::FadeInOut(kTitle); }, "",
             40);
  engine::GameObject::Create("Escape")->AddComponent<EscapeManager>()->sceneName = kTitle;

  engine::Image* view = MakeImage("RecordScrollView", screen, {0.5f, 0.5f}, {0, 0}, {kPageWidth, kPageHeight},
                                  {0, 0, 0, 0.2f});
  view->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content =
      MakeRect("Content", view->gameObject(), {0, 0.5f}, {0, 0}, {kPageWidth * kPages, kPageHeight});
  content->SetPivot({0, 0.5f});
  // With anchor and pivot both on the left, x = 0 shows page 0 and x = -1080 shows page 1.
  content->SetAnchoredPosition({0, 0});
  auto* scroll = view->gameObject()->AddComponent<SnapScrollRect>();
  scroll->SetContent(content);
  scroll->SetVertical(false);
  scroll->hPageNum = kPages;

  GameObject* holder = MakeRect("RecordManager", screen, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* rm = holder->AddComponent<RecordManager>();
  BuildLevelPage(rm, Page(content->gameObject(), 0));
  BuildTotalsPage(rm, Page(content->gameObject(), 1));
  BuildLogPage(rm, Page(content->gameObject(), 2), canvas);

  // Has to exist before BuildPageButtons, which captures it in the buttons and fills its
  // recordButtonList.
  auto* sm = holder->AddComponent<RecordScrollManager>();
  sm->content = content->gameObject();
  sm->snapScrollRect = scroll;
  BuildPageButtons(sm, screen);
}

void RegisterRecordScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kRecord, buildIndex, BuildRecordScene);
}

}  // namespace scenes
