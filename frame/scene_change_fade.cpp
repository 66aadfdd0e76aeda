/*
 * Covers the screen during a scene change by moving the alpha of a full-screen image. LoadStart or
 * LoadFirst must come first, since Begin activates the object and sets the colour that the effect
 * steps then alter. LoadEffectOut and LoadEffectIn move one step per call and return true at the
 * end of their range; LoadEnd removes the object.
 */
#include "frame/scene_change_fade.h"

#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_canvas.h"

namespace SceneChangeEffect {

void FadeInOut::Begin(float alpha) {
  gameObject()->SetActive(true);
  // The fade must outlive the scene it started in, or it would vanish before fading in over the
  // new one.
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  color = image ? image->color() : engine::Color::black();
  color.a = alpha;
  Apply();
}

void FadeInOut::Apply() {
  if (image) image->SetColor(color);
}

// Starts fully covered, so there is nothing to fade out first.
void FadeInOut::LoadFirst() { Begin(1); }
void FadeInOut::LoadStart() { Begin(0); }

bool FadeInOut::LoadEffectOut() {
  // Steps count calls, not time: from 0 at 0.08, twelve calls reach about 0.96 and the thirteenth
  // is cut to 1 and returns true.
  color.a += speed;
  bool done = color.a >= 1;
  if (done) color.a = 1;
  Apply();
  return done;
}

bool FadeInOut::LoadEffectIdle() { return true; }

bool FadeInOut::LoadEffectIn() {
  color.a -= speed;
  bool done = color.a <= 0;
  if (done) color.a = 0;
  Apply();
  return done;
}

void FadeInOut::LoadEnd() {
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

namespace {

// About a fifth of a second each way at 60 frames a second.
constexpr float kFadeSpeed = 0.08f;
// Above every other canvas, so the whole screen is covered.
constexpr int kFadeSortingOrder = 30000;

FadeInOut* MakeFade() {
  auto* root = engine::GameObject::Create("FadeInOut");
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kFadeSortingOrder);
  // Raycaster on: while the fade covers, taps land on it and reach nothing below.
  root->AddComponent<engine::GraphicRaycaster>();
  auto* overlay = engine::GameObject::Create("Image", root->transform());
  overlay->AddComponent<engine::RectTransform>()->Stretch();
  auto* image = overlay->AddComponent<engine::Image>();
  image->SetColor({0, 0, 0, 0});
  auto* fade = root->AddComponent<FadeInOut>();
  fade->image = image;
  fade->speed = kFadeSpeed;
  return fade;
}

}  // namespace

void RegisterFadeTemplate() {
  // Repeated calls do nothing, so each scene change can make this call.
  if (engine::Resources::Has(FadeInOut::TemplatePath)) return;
  engine::Resources::Register<FadeTemplate>(FadeInOut::TemplatePath,
                                            [] { return std::make_shared<FadeTemplate>(FadeTemplate{MakeFade}); });
}

}  // namespace SceneChangeEffect
