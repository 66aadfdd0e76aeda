#include "tests/support/input_script.h"

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_graphic.h"

namespace test_support {

using engine::Input;
using engine::Vector2;

InputScript::InputScript(Harness& h) : h_(h) {
  Input::Reset();
  engine::Screen::Reset();
  // The frame's input is over once its updates ran; what the script feeds next belongs to the
  // next frame.
  systemId_ = h_.engine().AddSystem(engine::FrameStage::AfterLateUpdate, [] { Input::BeginFrame(); });
}

InputScript::~InputScript() {
  h_.engine().RemoveSystem(systemId_);
  Input::Reset();
}

void InputScript::SetScreen(int width, int height) { engine::Screen::SetSize(width, height); }

void InputScript::Press(Vector2 p, int finger) {
  last_[finger % 10] = p;
  Input::PressTouch(finger, p);
}

void InputScript::Move(Vector2 p, int finger) {
  last_[finger % 10] = p;
  Input::MoveTouch(finger, p);
}

void InputScript::Release(int finger) { Input::ReleaseTouch(finger, last_[finger % 10]); }

void InputScript::Type(const std::string& utf8) { Input::AddInputString(utf8); }

void InputScript::Tap(Vector2 p, int finger) {
  Press(p, finger);
  h_.Step();
  Release(finger);
  h_.Step();
}

void InputScript::Click(Vector2 p) {
  Input::SetMouseButton(0, true, p);
  h_.Step();
  Input::SetMouseButton(0, false, p);
  h_.Step();
}

void InputScript::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  Press(from, finger);
  h_.Step();
  for (int i = 1; i <= steps; ++i) {
    Move(from + (to - from) * (static_cast<float>(i) / steps), finger);
    h_.Step();
  }
  Release(finger);
  h_.Step();
}

void InputScript::BackKey() {
  Input::SetBackKey(true);
  h_.Step();
  Input::SetBackKey(false);
  h_.Step();
}

std::optional<Vector2> InputScript::ScreenPointOf(const engine::GameObject* go, const engine::Camera* cam) const {
  if (!cam) cam = engine::Camera::main();
  if (!go || !cam) return std::nullopt;
  engine::Vector3 world = go->transform()->position();
  if (auto* box = go->GetComponent<engine::BoxCollider>()) world = box->bounds().center;
  engine::Vector3 s = cam->WorldToScreenPoint(world);
  return Vector2{s.x, s.y};
}

bool InputScript::TapObject(const std::string& name, const engine::Camera* cam) {
  auto p = ScreenPointOf(h_.Find(name), cam);
  if (!p) return false;
  Tap(*p);
  return true;
}

std::optional<Vector2> InputScript::WidgetCentre(const std::string& name) const {
  engine::GameObject* go = h_.Find(name);
  auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
  if (!rt) return std::nullopt;
  engine::Canvas::ForceUpdateCanvases();
  return rt->screenRect().center();
}

bool InputScript::PressButton(const std::string& name) {
  auto p = WidgetCentre(name);
  if (!p) return false;
  Tap(*p);
  return true;
}

std::optional<std::string> InputScript::TextOf(const std::string& name) const {
  engine::GameObject* go = h_.Find(name);
  if (!go) return std::nullopt;
  auto* t = go->GetComponentInChildren<engine::Text>(true);
  if (!t) return std::nullopt;
  return t->text();
}

engine::GameObject* InputScript::UIObjectAt(Vector2 screen) const {
  engine::Canvas::ForceUpdateCanvases();
  auto hits = engine::ui::RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

}  // namespace test_support
