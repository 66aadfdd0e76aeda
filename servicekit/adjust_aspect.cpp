/*
 * Computes a centred viewport that keeps a wanted aspect ratio and sets it on a camera. The Adjust
 * overloads narrow down to the one taking a camera and a ratio: a game object is resolved to its
 * camera, and missing sizes become Width and Height. Viewport does the arithmetic without touching
 * the camera.
 */
#include "servicekit/adjust_aspect.h"

#include <algorithm>

#include "frame/debug.h"
#include "platform/engine/screen.h"

namespace Tarvo {

std::optional<engine::Rect> AdjustAspect::Viewport(float screenW, float screenH, float ratioW, float ratioH) {
  // A window that is still opening reports zero pixels; there is nothing to fit into it yet.
  if (!(screenW > 0 && screenH > 0 && ratioW > 0 && ratioH > 0)) return std::nullopt;
  // Both shapes are reduced to short side over long side, so 9:16 and 16:9 give the same 0.5625
  // and orientation is settled by the branches below.
  const float wanted = std::min(ratioW, ratioH) / std::max(ratioW, ratioH);
  const float screen = std::min(screenW, screenH) / std::max(screenW, screenH);
  // How much of the screen's width, or height, the fitted picture covers.
  const float barredWidth = (screenH / ratioH * ratioW) / screenW;
  const float barredHeight = (screenW / ratioW * ratioH) / screenH;
  float vw = 1, vh = 1;
  // The screen is more elongated than the ratio, so its long side gets the bars: 1080 x 2400 at
  // 9:16 gives 0.45 < 0.5625 and vh = 1920 / 2400 = 0.8, placed at y = 0.1.
  if (screen < wanted) {
    if (screenW > screenH)
      vw = barredWidth;
    else
      vh = barredHeight;
  } else if (ratioW > ratioH) {
    vh = barredHeight;
  } else if (ratioW < ratioH) {
    // A 1536 x 2048 screen at 9:16 has 0.75, not below 0.5625, so vw = 1152 / 1536 = 0.75 and x =
    // 0.125.
    vw = barredWidth;
  }
  return engine::Rect((1 - vw) * 0.5f, (1 - vh) * 0.5f, vw, vh);
}

void AdjustAspect::Reset() {
  // A camera set in the scene wins; the lookup only fills an empty target, and the found camera is
  // kept for later calls.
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
