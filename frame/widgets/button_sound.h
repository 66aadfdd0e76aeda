// The click sound of a button: "button2", or "cancel2" for a button that backs out. Silent until
// its first frame, so buttons that a screen sets up (and presses) while it builds make no sound.
#pragma once

#include "platform/engine/component.h"

class ButtonSound : public engine::Cloneable<ButtonSound> {
 public:
  static constexpr const char* ButtonClip = "button2";
  static constexpr const char* CancelClip = "cancel2";

  bool update = false;

  void Play(bool cancel);

 protected:
  void Update() override { update = true; }
};
