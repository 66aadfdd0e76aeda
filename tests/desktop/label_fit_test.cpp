// Every button's label, measured with the window's real fonts, stays inside its button with a
// margin to spare, in both languages, on every screen (its hidden dialogs too).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/localization.h"
#include "frame/localization_text.h"
#include "frame/save_data.h"
#include "platform/desktop/font_finder.h"
#include "platform/desktop/text_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "scenes/scene_list.h"
#include "servicekit/url.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

// Room a label keeps from its button's edges, in pixels of the 1080 x 1920 layout: a centred
// label on each side, one set against a side (a record row's texts) on that side.
constexpr float kSideMargin = 16;
constexpr float kEdgeMargin = 10;
constexpr float kTopMargin = 4;

struct Screen {
  const char* name;
  const char* scene;
  bool knightTour = false;
  bool replay = false;
};

struct Case {
  Screen screen;
  bool japanese;
  int width, height;  // the screen: the layout's own size, and the window's
};

class LabelFit : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    fonts = desktop::FindFontFiles();
    if (fonts.main.empty()) GTEST_SKIP() << "no fonts on this machine";
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
    store::Prefs::SetInt(SaveData::JapaneseKey, GetParam().japanese ? 1 : 0);
    Tarvo::Url::SetInstance(nullptr);
    Tarvo::Url::UseBackend("http://127.0.0.1:1");
    PieceManager::KnightTour = GetParam().screen.knightTour;
    if (GetParam().screen.replay) {
      TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Cpu3, 0, 1, TaikyokuLogData::WIN, 0, 0, "kept");
      SaveData::UserKifuRecord(1, "Pe2_Pe4", log.GetToString());
      PieceManager::LoadKifuNo = 1;
    }
  }
  void TearDown() override {
    input.reset();
    harness.reset();
    PieceManager::KnightTour = false;
    PieceManager::LoadKifuNo = 0;
    Tarvo::Url::SetInstance(nullptr);
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
  }

  // What the label shows once its widget is active: its key's text, else its own.
  static std::string Shown(engine::Text* label) {
    if (auto* lt = label->GetComponent<LocalizationText>(); lt && !lt->key.empty())
      return Localization::GetText(lt->key);
    return label->text();
  }

  // The size the window draws the label at: its own, or what best fit shrinks it to.
  static int DrawnSize(engine::Text* label, const std::string& text, desktop::TextRenderer& measure, float scale,
                       engine::Rect area, int wrap) {
    int size = std::max(1, static_cast<int>(std::lround(label->fontSize() * scale)));
    if (!label->resizeTextForBestFit()) return size;
    const int lo = std::max(1, static_cast<int>(label->resizeTextMinSize() * scale));
    size = std::max(lo, static_cast<int>(label->resizeTextMaxSize() * scale));
    while (size > lo) {
      SDL_Point m = measure.Measure(text, size, wrap);
      const bool wordsWhole = wrap == 0 || measure.WidestWord(text, size) <= area.width + 1;
      if (m.x <= area.width + 1 && m.y <= area.height + 1 && wordsWhole) break;
      size = std::max(lo, size * 9 / 10);
    }
    return size;
  }

  // The case's screen, booted at the case's size and language.
  void BootScreen() {
    harness = std::make_unique<test_support::Harness>();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(GetParam().width, GetParam().height);
    SaveData::SetLanguage();
    scenes::RegisterScenes();
    harness->Boot(GetParam().screen.scene);
    harness->Step(3);
  }

  desktop::FontFiles fonts;
  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;
};

TEST_P(LabelFit, EveryLabelKeepsClearOfItsButtonsEdges) {
  BootScreen();
  // The drop-downs' lists too, each with its longest entries.
  for (engine::Dropdown* dropdown : harness->engine().FindAll<engine::Dropdown>())
    if (dropdown->gameObject()->activeInHierarchy()) dropdown->Show();
  engine::Canvas::ForceUpdateCanvases();
  desktop::TextRenderer measure(nullptr, fonts);
  int checked = 0;
  for (engine::Selectable* button : harness->engine().FindAll<engine::Selectable>()) {
    auto* own = dynamic_cast<engine::RectTransform*>(button->transform());
    if (!own) continue;
    for (engine::Text* label : button->GetComponentsInChildren<engine::Text>(true)) {
      const std::string text = Shown(label);
      if (text.empty()) continue;
      engine::RectTransform* rt = label->rectTransform();
      engine::Canvas* canvas = rt->rootCanvas();
      float scale = canvas ? canvas->scaleFactor() : 1;
      engine::Rect box = own->screenRect(), area = rt->screenRect();
      // Only labels laid over the button; a switch's label stands beside its box.
      if (!box.Contains(area.center())) continue;
      int wrap = label->horizontalOverflow() == engine::HorizontalWrapMode::Wrap ? static_cast<int>(area.width) : 0;
      const int size = DrawnSize(label, text, measure, scale, area, wrap);
      SDL_Point m = measure.Measure(text, size, wrap);
      // A wrapped label breaks between words, never inside one.
      if (wrap > 0) {
        EXPECT_LE(measure.WidestWord(text, size), area.width + 1)
            << button->gameObject()->name() << ": \"" << text << "\" breaks inside a word";
      }
      float left = area.xMin() + (area.width - m.x) / 2, bottom = area.yMin() + (area.height - m.y) / 2;
      float margin = kEdgeMargin;
      switch (label->alignment()) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft:
          left = area.xMin();
          break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight:
          left = area.xMax() - m.x;
          break;
        default:
          margin = kSideMargin;
          break;
      }
      ++checked;
      const float side = margin * scale, top = kTopMargin * scale;
      EXPECT_TRUE(left >= box.xMin() + side && left + m.x <= box.xMax() - side && bottom >= box.yMin() + top &&
                  bottom + m.y <= box.yMax() - top)
          << button->gameObject()->name() << ": \"" << text << "\" is " << m.x << " x " << m.y << " in "
          << box.width << " x " << box.height;
    }
  }
  EXPECT_GT(checked, 0);
}

// Buttons side by side stand apart, so that a finger meant for one does not land on the other.
TEST_P(LabelFit, ButtonsOfOnePanelStandApart) {
  constexpr float kGap = 16;
  BootScreen();
  engine::Canvas::ForceUpdateCanvases();
  std::vector<engine::Button*> buttons;
  for (engine::Button* b : harness->engine().FindAll<engine::Button>())
    if (b->gameObject()->activeInHierarchy() && dynamic_cast<engine::RectTransform*>(b->transform())) buttons.push_back(b);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      engine::Button *a = buttons[i], *b = buttons[j];
      if (a->transform()->parent() != b->transform()->parent()) continue;
      auto* rt = dynamic_cast<engine::RectTransform*>(a->transform());
      engine::Canvas* canvas = rt->rootCanvas();
      const float gap = kGap * (canvas ? canvas->scaleFactor() : 1);
      engine::Rect p = rt->screenRect(), q = dynamic_cast<engine::RectTransform*>(b->transform())->screenRect();
      const float apart = std::max({p.xMin() - q.xMax(), q.xMin() - p.xMax(), p.yMin() - q.yMax(), q.yMin() - p.yMax()});
      EXPECT_GE(apart, gap) << a->gameObject()->name() << " and " << b->gameObject()->name();
    }
}

const Screen kScreens[] = {
    {"Title", scenes::kTitle},
    {"GameSetting", scenes::kGameSetting},
    {"Option", scenes::kOption},
    {"Help", scenes::kHelp},
    {"KifuList", scenes::kKifuList},
    {"Record", scenes::kRecord},
    {"StageSelect", scenes::kStageSelect},
    {"FeedBack", scenes::kFeedBack},
    {"Contact", scenes::kContact},
    {"AccountDeletion", scenes::kAccountDeletion},
    {"Match", scenes::kGame},
    {"KnightTour", scenes::kGame, true},
    {"Replay", scenes::kGame, false, true},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Screen& s : kScreens)
    for (bool japanese : {false, true})
      for (int width : {1080, 540}) cases.push_back({s, japanese, width, width * 16 / 9});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, LabelFit, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.screen.name) + (info.param.japanese ? "Japanese" : "English") +
         std::to_string(info.param.width);
});

}  // namespace
