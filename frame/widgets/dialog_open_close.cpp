/*
 * Activating the dialog leads to OnEnable, and from there Opening finds the children, loads the
 * controllers and starts the open animations. End swaps in the close controllers and sets
 * closeTimer, which Update counts down before it deactivates the object. closeFlg marks a close in
 * progress, and tapedFlg blocks a second End until the next Opening.
 */
#include "frame/widgets/dialog_open_close.h"

#include "frame/widgets/dialog_animations.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace {

// A frame time of 0 (a paused or first frame) still lets the close run out.
constexpr float kZeroFrameStep = 0.015f;

engine::GameObject* Child(engine::Transform* root, const std::string& name) {
  engine::Transform* t = root->Find(name);
  return t ? t->gameObject() : nullptr;
}

// A missing child passes through as null, which Give and End skip; a child without an Animator
// gets one.
engine::Animator* AnimatorOf(engine::GameObject* go) {
  if (!go) return nullptr;
  auto* anim = go->GetComponent<engine::Animator>();
  return anim ? anim : go->AddComponent<engine::Animator>();
}

void Give(engine::Animator* anim, const std::shared_ptr<engine::AnimatorController>& controller, float speed) {
  if (!anim) return;
  anim->SetRuntimeAnimatorController(controller);
  // A speed of 0 leaves the animator's own speed as it is.
  if (speed > 0) anim->SetSpeed(speed);
}

}  // namespace

void DialogOpenClose::Open() {
  // Shown again while its close is still running: the dialog opens anew instead of vanishing.
  if (gameObject()->activeInHierarchy() && closeFlg) {
    // The object is already active, so Opening runs directly instead of through activation.
    Opening();
    return;
  }
  gameObject()->SetActive(true);
}

void DialogOpenClose::OnEnable() { Opening(); }

void DialogOpenClose::Opening() {
  // Clearing both flags cancels a close in progress and lets End work again.
  closeFlg = false;
  tapedFlg = false;
  frame = Child(transform(), FrameName);
  backFilter = Child(transform(), BackFilterName);
  frameAnim = AnimatorOf(frame.get());
  backFilterAnim = AnimatorOf(backFilter.get());
  DialogAnimations::RegisterResources();
  using engine::Resources;
  dialogFrameOpenAnim = Resources::Load<engine::AnimatorController>(DialogAnimations::FrameOpen);
  dialogFilterOpenAnim = Resources::Load<engine::AnimatorController>(DialogAnimations::FilterOpen);
  dialogFrameCloseAnim = Resources::Load<engine::AnimatorController>(DialogAnimations::FrameClose);
  dialogFilterCloseAnim = Resources::Load<engine::AnimatorController>(DialogAnimations::FilterClose);
  float speed = fast ? FastSpeed : 0;
  Give(frameAnim.get(), dialogFrameOpenAnim, speed);
  Give(backFilterAnim.get(), dialogFilterOpenAnim, speed);
}

void DialogOpenClose::End() {
  // A repeated call would restart the close animations and the timer.
  if (tapedFlg) return;
  for (auto [anim, controller] : {std::pair{frameAnim.get(), dialogFrameCloseAnim},
                                  std::pair{backFilterAnim.get(), dialogFilterCloseAnim}}) {
    if (!anim) continue;
    anim->SetRuntimeAnimatorController(nullptr);
    anim->SetRuntimeAnimatorController(controller);
    anim->gameObject()->SetActive(true);
  }
  closeFlg = true;
  tapedFlg = true;
  // The fast time matches the faster playback: 0.5 s / 1.5 is 1/3 s.
  closeTimer = fast ? FastCloseSeconds : CloseSeconds;
}

void DialogOpenClose::Update() {
  if (!closeFlg) return;
  float dt = engine::Time::deltaTime();
  // With frame times of 0 throughout, the 0.5 s close takes 34 frames of 0.015 s.
  closeTimer -= dt == 0 ? kZeroFrameStep : dt;
  if (closeTimer < 0) {
    closeFlg = false;
    gameObject()->SetActive(false);
  }
}

// The controllers are left out because they are shared resources, which Opening loads again
// anyway.
void DialogOpenClose::RemapReferences(const engine::CloneMap& map) {
  map.Remap(frame);
  map.Remap(backFilter);
  map.Remap(frameAnim);
  map.Remap(backFilterAnim);
}
