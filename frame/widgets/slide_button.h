// A panel that slides up out of the bottom edge and back down when its button is pressed; the
// arrow on the button turns with it and the backdrop fades as the panel rises.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

class SlideButton : public engine::Cloneable<SlideButton> {
 public:
  bool isUp = false;
  engine::Ref<engine::Transform> background;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> backImage;
  engine::Ref<engine::Transform> target;
  float UpPosiionY = 670;
  float moveSpeed = 5;
  float defaltAlpha = 0.5f;

  void OnSlide();
  bool sliding() const { return sliding_; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnDisable() override;

 private:
  engine::Routine Slide();
  // Puts the panel where its slide ends and frees the button.
  void Arrive();
  void SetY(float y);

  bool sliding_ = false;
  engine::Coroutine routine_;
};
