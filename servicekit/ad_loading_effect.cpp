/*
 * Counts unscaled frame time down and adds one step when it runs out; the timer restarts at a full
 * beat, so a 0.2 s frame still turns the image by one step, not four.
 */
#include "servicekit/ad_loading_effect.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace Tarvo::Ad {

void AdLoadingEffect::Update() {
  rotateTimer -= engine::Time::unscaledDeltaTime();
  if (rotateTimer >= 0) return;
  rotateTimer = kBeat;
  if (!loadingImage) return;
  auto* t = loadingImage->transform();
  t->SetEulerAngles({0, 0, t->eulerAngles().z + angle});
}

}  // namespace Tarvo::Ad
