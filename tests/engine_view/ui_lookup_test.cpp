// The current event system and the widgets' state tints are found without a walk over every
// component; they must still follow enabling, disabling, cloning and destruction.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_event_system.h"
#include "platform/engine/ui_selectable.h"
#include "tests/support/harness.h"

namespace {

namespace ui = engine::ui;
using engine::EventSystem;
using engine::GameObject;

TEST(UiLookup, CurrentEventSystemIsTheFirstEnabledOneAndFollowsDisableAndDestroy) {
  test_support::Harness h;
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* first = ui::CreateEventSystem("First")->GetComponent<EventSystem>();
  auto* second = ui::CreateEventSystem("Second")->GetComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), first);
  first->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  first->SetEnabled(true);
  // Order follows creation, not the latest enabling, so the first system takes over again once it
  // is back on.
  EXPECT_EQ(EventSystem::current(), first);
  engine::Destroy(first->gameObject());
  EXPECT_EQ(EventSystem::current(), second);  // at once, before the object is freed
  h.Step();
  EXPECT_EQ(EventSystem::current(), second);
  // Switching off the object counts like disabling the component, and with none left the lookup
  // gives null.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// Reads the tint from what would be drawn, not from the widget. A missing graphic fails the test
// without stopping it, and the default colour lets the caller go on.
engine::Color TintOf(const engine::Graphic* g) {
  for (const auto& item : ui::DrawList())
    if (item.graphic == g) return item.tint;
  ADD_FAILURE() << "graphic not drawn";
  return {};
}

TEST(UiLookup, DisabledTintReachesOriginalsAndClonesAndGoesWithTheWidget) {
  test_support::Harness h;
  GameObject* canvas = ui::CreateCanvas("Canvas");
  engine::Button* proto = ui::CreateButton("Proto", canvas->transform(), {300, 100});
  GameObject* copyObject = engine::Instantiate(proto->gameObject(), canvas->transform());
  auto* copy = copyObject->GetComponent<engine::Button>();
  ASSERT_NE(copy, nullptr);
  copy->SetInteractable(false);
  engine::Color disabled = copy->colors().disabledColor;
  // The clone must tint its own graphic: if it still pointed at the original's, disabling the
  // clone would grey the original.
  EXPECT_EQ(TintOf(proto->targetGraphic()), engine::Color::white());
  EXPECT_EQ(TintOf(copy->targetGraphic()), disabled);
  // Kept because the button is destroyed below and can no longer be asked for its graphic.
  engine::Graphic* copyGraphic = copy->targetGraphic();
  copy->SetEnabled(false);  // a widget switched off no longer tints its graphic
  EXPECT_EQ(TintOf(copyGraphic), engine::Color::white());
  // Switched on again so that the tint is back in force and the destruction itself has to remove
  // it.
  copy->SetEnabled(true);
  // Only the button component goes; its object and graphic stay and are still drawn after the
  // frame ends.
  engine::Destroy(copy);
  h.Step();
  EXPECT_EQ(TintOf(copyGraphic), engine::Color::white());
}

}  // namespace
