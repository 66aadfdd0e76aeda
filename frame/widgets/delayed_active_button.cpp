/*
 * Enabling locks the button and starts a coroutine that unlocks it after activateTime seconds of
 * summed frame time.
 */
#include "frame/widgets/delayed_active_button.h"

#include "platform/engine/time.h"

void DelayedActiveButton::OnEnable() {
  if (!button) return;
  button->SetInteractable(false);
  StartCoroutine(SetIntaractableButtonRoutine());
}

engine::Routine DelayedActiveButton::SetIntaractableButtonRoutine() {
  float waited = 0;
  while (waited < activateTime) {
    co_await engine::NextFrame();
    waited += engine::Time::deltaTime();
  }
  // Checked again, as the button may be gone after the wait.
  if (button) button->SetInteractable(true);
}
