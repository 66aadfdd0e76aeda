#include "servicekit/adjust_aspect.h"

#include <algorithm>

#include "frame/debug.h"
#include "platform/engine/screen.h"

namespace Tarvo {

std::optional<engine::Rect> AdjustAspect::Viewport(float W, float H, float w, float h) {
  // A screen without size (a window being made) or a target without one has no ratio to keep.
  if (!(W > 0 && H > 0 && w > 0 && h > 0)) return std::nullopt;
  float target = std::min(w, h) / std::max(w, h);
  float screen = std::min(W, H) / std::max(W, H);
  float vw = 1, vh = 1;
  if (screen < target) {
    if (W > H)
      vw = (H / h * w) / W;
    else
      vh = (W / w * h) / H;
  } else if (w > h) {
    vh = (W / w * h) / H;
  } else if (w < h) {
    vw = (H / h * w) / W;
  }
  return engine::Rect((1 - vw) * 0.5f, (1 - vh) * 0.5f, vw, vh);
}

void AdjustAspect::Reset() {
  if (!target) target = GetComponent<engine::Camera>();
  Adjust(target.get(), width, height);
}

void AdjustAspect::Adjust(engine::Camera* camera, float width, float height) {
  if (!camera) {
    Debug::Log(NoCameraLine);
    return;
  }
  auto rect = Viewport(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
                       width, height);
  if (!rect) {
    Debug::LogWarning("AdjustAspect: no aspect to keep for a screen of " + std::to_string(engine::Screen::width()) +
                      " x " + std::to_string(engine::Screen::height()) + " and a target of " + std::to_string(width) +
                      " x " + std::to_string(height));
    return;
  }
  camera->SetRect(*rect);
}

void AdjustAspect::Adjust(engine::Camera* camera) {
  if (!camera) {
    Debug::Log(NoCameraLine);
    return;
  }
  Adjust(camera, Width, Height);
}

void AdjustAspect::Adjust(engine::GameObject* gameObject, float width, float height) {
  if (!gameObject) {
    Debug::Log(NoCameraLine);
    return;
  }
  auto* camera = gameObject->GetComponent<engine::Camera>();
  if (!camera) {
    Debug::Log(gameObject->name() + " has no camera component");
    return;
  }
  Adjust(camera, width, height);
}

void AdjustAspect::Adjust(engine::GameObject* gameObject) { Adjust(gameObject, Width, Height); }

}  // namespace Tarvo
