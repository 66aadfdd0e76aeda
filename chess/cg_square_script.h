// One square of the reference board view: a coloured sprite that knows its name ("a8" .. "h1")
// and can be tinted for a while to show a move.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/sprite_renderer.h"

class cgSquareScript : public engine::Component {
 public:
  // How long a temporary highlight stays.
  static constexpr float HighlightSeconds = 5.0f;

  std::string uniqueName;
  engine::Color startColor = engine::Color::white();
  engine::Color recentMoveColor{1, 0, 0, 1};
  engine::Color legalMoveToColor{1, 0, 1, 1};

  void changeColor(engine::Color color);
  // Colours the square and restores startColor after HighlightSeconds; a new highlight replaces
  // a running one, so it always lasts its full time.
  void highlightTemporarily(engine::Color highlightColor);
  engine::Routine highlighterTimer(engine::Color hightlightColor);
  // A grey label "index , name" under the board's root, for checking square names by eye.
  void addDebugText();

  engine::Color color() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::SpriteRenderer> sprite_;
  engine::Coroutine highlight_;
};
