/*
 * Drives the engine's UI widgets with scripted taps, keys and drags, and checks what their
 * listeners were told. Both fixtures put a canvas and an event system on a 1080 x 1920 screen; the
 * tests add widgets, feed input and step the harness so that the input reaches them. Results come
 * back through counters and vectors that listeners fill by reference, so those must outlive the
 * last input sent. Changes made through setters are mixed with pointer input to show which of them
 * notify.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_event_system.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_input_field.h"
#include "platform/engine/ui_scroll_rect.h"
#include "platform/engine/ui_selectable.h"
#include "platform/engine/ui_toggle.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

namespace ui = engine::ui;
using engine::Button;
using engine::GameObject;
using engine::Vector2;

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetScreen(1080, 1920);
    canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
  }
  // Without a parent the button goes straight on the canvas. The listener keeps a reference to
  // clicks, so the int must stay alive for as long as the button can be pressed. The label differs
  // from the name, so a test can tell which of the two it read.
  Button* CountingButton(const std::string& name, int& clicks, engine::Transform* parent = nullptr) {
    Button* b = ui::CreateButton(name, parent ? parent : canvas->transform(), {300, 100}, name + " label");
    b->onClick().AddListener([&clicks] { ++clicks; });
    return b;
  }
  test_support::Harness h;
  // Built from h, so it has to be declared after it: members are initialised in the order of their
  // declaration.
  test_support::InputScript input{h};
  GameObject* canvas = nullptr;
  const Vector2 centre{540, 960};
};

TEST_F(Widgets, TapOnAButtonClicksItOnceAndItsLabelReads) {
  int clicks = 0;
  CountingButton("Start", clicks);
  ASSERT_TRUE(input.PressButton("Start"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(input.TextOf("Start"), "Start label");
  input.Click(centre);  // the mouse works the same way
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(input.PressButton("Nothing"));
}

// A quick click: press and release arrive together between two frames, as a touchpad tap or a
// scripted click sends them; two such taps on two buttons click both, in order.
TEST_F(Widgets, PressAndReleaseBetweenTwoFramesClickInTheOrderFed) {
  std::vector<std::string> clicked;
  for (const char* name : {"Left", "Right"}) {
    Button* b = ui::CreateButton(name, canvas->transform(), {300, 100}, name);
    // Centres at x 240 and 840: the 300 wide buttons cover 90 to 390 and 690 to 990, so a tap can
    // hit just one of them.
    b->GetComponent<engine::RectTransform>()->SetAnchoredPosition({name[0] == 'L' ? -300.0f : 300.0f, 0});
    b->onClick().AddListener([&clicked, name] { clicked.push_back(name); });
  }
  auto left = input.WidgetCentre("Left"), right = input.WidgetCentre("Right");
  ASSERT_TRUE(left && right);
  input.Press(*left);
  input.Release();
  h.Step(3);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left"}));

  // The same pair again, fed to the engine's input directly instead of through the script.
  engine::Input::SetMouseButton(0, true, *right);
  engine::Input::SetMouseButton(0, false, *right);
  h.Step(3);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Right"}));

  // Four events on two buttons before a single step: if just the latest state were kept, the tap
  // on Right would be lost.
  input.Press(*right);
  input.Release();
  input.Press(*left);
  input.Release();
  h.Step(5);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Right", "Right", "Left"}));
}

TEST_F(Widgets, PressThatLeavesTheButtonOrStartsBesideItDoesNotClick) {
  int clicks = 0;
  CountingButton("B", clicks);
  // The button covers x 390 to 690 and y 910 to 1010, so (100, 100) is outside it. Each event gets
  // a frame of its own, so the move is seen while the button is held.
  input.Press(centre);
  h.Step();
  input.Move({100, 100});
  h.Step();
  input.Release();
  h.Step();
  // The mirror case: the release lands on the button, but the press did not begin there.
  input.Press({100, 100});
  h.Step();
  input.Move(centre);
  h.Step();
  input.Release();
  h.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, TopMostCanvasTakesTheTapUnlessItsGroupLetsThrough) {
  int under = 0;
  CountingButton("Under", under);
  GameObject* top = ui::CreateCanvas("Top", {1080, 1920}, 0, 5);
  // Stretched over its canvas and fully transparent: the cover takes the tap although nothing of
  // it can be seen.
  engine::Image* cover = ui::CreateImage("Cover", top->transform(), {0, 0}, engine::Color::clear());
  cover->rectTransform()->Stretch();
  input.Tap(centre);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(input.UIObjectAt(centre), cover->gameObject());

  auto* group = cover->gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  input.Tap(centre);
  EXPECT_EQ(under, 1);

  // Blocking is switched back on first, so the next click can be put down to the sorting order
  // alone.
  group->SetBlocksRaycasts(true);
  top->GetComponent<engine::Canvas>()->SetSortingOrder(-1);  // now drawn below
  input.Tap(centre);
  EXPECT_EQ(under, 2);
}

TEST_F(Widgets, LaterSiblingIsOnTopAndInactiveOrNonTargetGraphicsLetThrough) {
  int back = 0, front = 0;
  // Both buttons have the same size and place, so the order of creation decides which one gets the
  // tap.
  CountingButton("Back", back);
  Button* f = CountingButton("Front", front);
  input.Tap(centre);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  f->gameObject()->SetActive(false);
  input.Tap(centre);
  EXPECT_EQ(back, 1);
  EXPECT_FALSE(input.PressButton("Front"));
  f->gameObject()->SetActive(true);
  // The background and the label are both graphics, and either one left as a target could still
  // stop the tap on its way to Back.
  f->targetGraphic()->SetRaycastTarget(false);
  f->GetComponentInChildren<engine::Text>()->SetRaycastTarget(false);
  input.Tap(centre);
  EXPECT_EQ(back, 2);
  EXPECT_EQ(front, 1);
}

TEST_F(Widgets, CanvasGroupGatesInteractionAndFades) {
  int clicks = 0;
  engine::RectTransform* panel = ui::CreateRect("Panel", canvas->transform(), {600, 600});
  auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  Button* b = CountingButton("B", clicks, panel);
  // Set on the parent panel, not on the button: IsInteractable has to take the group above it into
  // account.
  group->SetInteractable(false);
  group->SetAlpha(0.5f);
  input.Tap(centre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsInteractable());
  EXPECT_EQ(b->currentTint(), b->colors().disabledColor);
  // The group's alpha reaches the graphic's draw colour, while the disabled tint travels
  // separately as the tint of the draw item.
  EXPECT_FLOAT_EQ(b->targetGraphic()->drawColor().a, 0.5f);
  // Guards the loop: without this flag the tint check would be skipped unnoticed if the button had
  // no draw item.
  bool drawn = false;
  for (auto& item : ui::DrawList())
    if (item.graphic == b->targetGraphic()) {
      drawn = true;
      EXPECT_EQ(item.tint, b->colors().disabledColor);
    }
  EXPECT_TRUE(drawn);
  // The group and the button's own flag must both allow a click. With the group open again, the
  // own flag alone still makes a direct Press do nothing.
  group->SetInteractable(true);
  b->SetInteractable(false);
  b->Press();
  EXPECT_EQ(clicks, 0);
  b->SetInteractable(true);
  b->Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ToggleFlipsOnClickAndAGroupKeepsOneOn) {
  auto make = [&](const std::string& name, Vector2 pos) {
    engine::Image* img = ui::CreateImage(name, canvas->transform(), {100, 100});
    img->rectTransform()->SetAnchoredPosition(pos);
    auto* t = img->gameObject()->AddComponent<engine::Toggle>();
    t->SetGraphic(ui::CreateImage("Checkmark", img->transform(), {50, 50}));
    return t;
  };
  engine::Toggle* a = make("A", {-200, 0});
  engine::Toggle* b = make("B", {200, 0});
  std::vector<std::string> calls;
  a->onValueChanged().AddListener([&](bool on) { calls.push_back(std::string("a") + (on ? "1" : "0")); });
  b->onValueChanged().AddListener([&](bool on) { calls.push_back(std::string("b") + (on ? "1" : "0")); });

  // A new toggle starts on, so the first click turns it off and its checkmark goes to alpha 0.
  input.PressButton("A");
  EXPECT_FALSE(a->isOn());
  EXPECT_FLOAT_EQ(a->graphic()->canvasAlpha(), 0);
  input.PressButton("A");
  EXPECT_TRUE(a->isOn());

  auto* group = canvas->AddComponent<engine::ToggleGroup>();
  // Both toggles are on at this point; B is switched off before joining, so the group starts with
  // exactly one on.
  b->SetIsOnWithoutNotify(false);
  a->SetGroup(group);
  b->SetGroup(group);
  calls.clear();
  input.PressButton("B");
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  // The toggle that gives way reports first, then the one clicked.
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b1"}));
  input.PressButton("B");  // the one that is on cannot be clicked off
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(calls.size(), 2u);
  // Silent for both toggles: the group still turns B off to keep a single one on, yet neither
  // listener runs.
  a->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Widgets, DropdownOpensAListAndChoosingAnItemSetsTheValue) {
  engine::Image* img = ui::CreateImage("Level", canvas->transform(), {400, 100});
  auto* dd = img->gameObject()->AddComponent<engine::Dropdown>();
  dd->SetCaptionText(ui::CreateText("Label", img->transform(), ""));
  dd->AddOptions({"Lv.1", "Lv.2", "Lv.3"});
  std::vector<int> changes;
  dd->onValueChanged().AddListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(input.TextOf("Label"), "Lv.1");

  input.PressButton("Level");
  ASSERT_TRUE(dd->IsExpanded());
  // Items are named by their index from zero and their text, so the third option is Item 2.
  ASSERT_TRUE(input.PressButton("Item 2: Lv.3"));
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(input.TextOf("Label"), "Lv.3");
  EXPECT_EQ(changes, (std::vector<int>{2}));
  h.Step();
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(h.Find("Dropdown List"), nullptr);

  input.PressButton("Level");
  input.Tap({50, 1850});  // outside the list: the blocker closes it
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);

  // Three options give indices 0 to 2, so 9 becomes 2. That is the value it already had, and the
  // listener is not called again, as the last check shows.
  dd->SetValue(9);  // kept within the options
  EXPECT_EQ(dd->value(), 2);
  dd->SetValueWithoutNotify(0);
  EXPECT_EQ(input.TextOf("Label"), "Lv.1");
  EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(Widgets, InputFieldTakesTypedTextWithinItsLimitAndEndsOnReturnOrAPressElsewhere) {
  engine::Image* img = ui::CreateImage("Comment", canvas->transform(), {600, 100});
  auto* field = img->gameObject()->AddComponent<engine::InputField>();
  engine::Text* shown = ui::CreateText("Shown", img->transform(), "");
  engine::Text* hint = ui::CreateText("Hint", img->transform(), "Type here");
  field->SetTextComponent(shown);
  field->SetPlaceholder(hint);
  field->SetCharacterLimit(4);
  std::vector<std::string> changed, ended;
  field->onValueChanged().AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
  EXPECT_TRUE(hint->enabled());

  input.PressButton("Comment");
  ASSERT_TRUE(field->isFocused());
  input.Type("h\xC3\xA9llo");  // five characters, one of them two bytes
  h.Step();
  // The limit counts characters, not bytes: the four kept take five bytes, where a limit of four
  // bytes would have ended at the first l.
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  EXPECT_EQ(shown->text(), "h\xC3\xA9ll");
  EXPECT_FALSE(hint->enabled());
  input.Type("\b");
  h.Step();
  EXPECT_EQ(field->text(), "h\xC3\xA9l");
  input.Type("\n");
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9l"}));
  // One change for the typed batch and one for the backspace; Return ends the edit without
  // changing the text.
  EXPECT_EQ(changed.size(), 2u);

  input.PressButton("Comment");
  // The field covers x 240 to 840 around the centre, so this tap falls outside. The edit is
  // reported as ended again although nothing was typed.
  input.Tap({50, 50});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

// A 400 x 400 view at the screen's centre, y 760 to 1160, over content 1200 high. The content
// hangs from its top edge, so its y is 0 at the start and grows to 1200 - 400 = 800 at the end.
class ScrollView : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    engine::Image* view = ui::CreateImage("View", canvas->transform(), {400, 400});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    content = ui::CreateRect("Content", view->transform(), {400, 1200});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    // The anchors stretch across the view's width, so a delta of 0 keeps the content as wide as
    // the view.
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    row = CountingButton("Row", rowClicks, content);
    auto* rrt = dynamic_cast<engine::RectTransform*>(row->transform());
    rrt->SetAnchorMin({0.5f, 1});
    rrt->SetAnchorMax({0.5f, 1});
    // 150 below the content's top puts the row's centre at 960 + 200 - 150 = 1010 on the screen
    // while nothing is scrolled.
    rrt->SetAnchoredPosition({0, -150});
  }
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  Button* row = nullptr;
  int rowClicks = 0;
};

TEST_F(ScrollView, DraggingMovesTheContentWithoutClickingTheRowUnderTheFinger) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  input.Drag({540, 960 + 200 - 150}, {540, 960 + 200 - 150 + 300}, 10);
  EXPECT_EQ(rowClicks, 0);
  float y = content->anchoredPosition().y;
  // The drag is 300 long; the lower limit leaves room for a part of it that passes before the
  // content follows.
  EXPECT_GT(y, 250);
  EXPECT_LE(y, 300 + 1);
  h.Step(120);  // the glide stops within bounds
  EXPECT_GE(content->anchoredPosition().y, y);
  EXPECT_LE(content->anchoredPosition().y, 800 + 0.5f);
  EXPECT_TRUE(scroll->velocity() == Vector2::zero());
}

TEST_F(ScrollView, DragPastTheEndSpringsBackAndNormalizedPositionMovesTheContent) {
  input.Drag({540, 1000}, {540, 700}, 5);  // pulls the top down, past the start
  EXPECT_LT(content->anchoredPosition().y, 0);
  h.Step(180);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollView, RowsScrolledOutOfTheMaskedViewTakeNoTaps) {
  content->SetAnchoredPosition({0, 500});  // the row now lies above the view
  int clicks = rowClicks;
  // Scrolled by 500, the row's centre is at y 1510, above the view's top at 1160. The tap is aimed
  // right at it, so the mask has to turn it away.
  input.Tap({540, 960 + 200 - 150 + 500});
  EXPECT_EQ(rowClicks, clicks);
}

TEST_F(Widgets, PointerOverUiIsReportedForTheMouseAndFingers) {
  int clicks = 0;
  CountingButton("B", clicks);
  auto* es = engine::EventSystem::current();
  ASSERT_NE(es, nullptr);
  // The answer follows the new position at once, without a step between.
  engine::Input::SetMousePosition(centre);
  EXPECT_TRUE(es->IsPointerOverGameObject());
  engine::Input::SetMousePosition({10, 10});
  EXPECT_FALSE(es->IsPointerOverGameObject());
  input.Press(centre, 2);
  EXPECT_TRUE(es->IsPointerOverGameObject(2));
  EXPECT_FALSE(es->IsPointerOverGameObject(7));
}

// A row made from a template: a listener bound to the template's own component follows into
// the copy, so each copy reports itself.
class RowItem : public engine::Cloneable<RowItem> {
 public:
  void Clicked() { clicked.push_back(gameObject()->name()); }
  // Shared by the template and its copies, and it outlives a test, so the test clears it first.
  static inline std::vector<std::string> clicked;
};

TEST_F(Widgets, ClonedRowsCallTheirOwnComponents) {
  RowItem::clicked.clear();
  Button* proto = ui::CreateButton("Proto", canvas->transform(), {300, 100});
  auto* item = proto->gameObject()->AddComponent<RowItem>();
  // Given as object and method rather than as a lambda: a lambda holding item would go on calling
  // the template's component from the copy.
  proto->onClick().AddListener(item, &RowItem::Clicked);
  GameObject* copy = engine::Instantiate(proto->gameObject(), canvas->transform());
  // Clicked reads the name when it runs, so renaming the copy before the press is what makes it
  // report Copy.
  copy->SetName("Copy");
  proto->gameObject()->SetActive(false);
  ASSERT_TRUE(input.PressButton("Copy"));
  EXPECT_EQ(RowItem::clicked, (std::vector<std::string>{"Copy"}));
}

}  // namespace
