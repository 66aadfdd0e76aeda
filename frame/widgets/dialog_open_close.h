// Opens and closes a dialog with animation. Each time the dialog shows, its children "Frame"
// and "Back Filter" play their open animations; End() plays the close animations and hides the
// dialog a moment later (once per opening, however often it is tapped). A dialog without one of
// the two children animates the other.
#pragma once

#include <memory>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class DialogOpenClose : public engine::Cloneable<DialogOpenClose> {
 public:
  static constexpr const char* FrameName = "Frame";
  static constexpr const char* BackFilterName = "Back Filter";
  static constexpr float CloseSeconds = 0.5f;
  static constexpr float FastCloseSeconds = 1.0f / 3.0f;
  static constexpr float FastSpeed = 1.5f;

  engine::Ref<engine::GameObject> frame;
  engine::Ref<engine::GameObject> backFilter;
  engine::Ref<engine::Animator> frameAnim;
  engine::Ref<engine::Animator> backFilterAnim;
  std::shared_ptr<engine::AnimatorController> dialogFrameOpenAnim;
  std::shared_ptr<engine::AnimatorController> dialogFrameCloseAnim;
  std::shared_ptr<engine::AnimatorController> dialogFilterOpenAnim;
  std::shared_ptr<engine::AnimatorController> dialogFilterCloseAnim;
  float closeTimer = 1;
  bool closeFlg = false;
  bool tapedFlg = false;
  bool fast = false;

  void Open();
  void Close() { End(); }
  void Tap() { End(); }
  void End();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Opening();
};
