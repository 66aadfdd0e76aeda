/*
 * Turns scripted touches, mouse actions and text into engine input and, for whole gestures, steps
 * the harness so that frames see them. Input is global state, cleared on construction and
 * destruction, so a second script would wipe what the first has fed. Look-ups by name go through
 * the harness's Find and then the shared screen queries.
 */
#include "tests/support/input_script.h"

#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "tests/support/screen_query.h"

namespace test_support {

using engine::Input;
using engine::Vector2;

InputScript::InputScript(Harness& h) : h_(h) {
  Input::Reset();
  engine::Screen::Reset();
}

InputScript::~InputScript() { Input::Reset(); }

void InputScript::SetScreen(int width, int height) { engine::Screen::SetSize(width, height); }

void InputScript::Press(Vector2 p, int finger) {
  // Remembered because Release takes no point. Slots go by finger modulo 10, so fingers 2 and 12
  // share one.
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
  last_[finger % 10] = p;
  h_.TapAt(p, finger);
}

void InputScript::Click(Vector2 p) {
  Input::SetMouseButton(0, true, p);
  h_.Step();
  Input::SetMouseButton(0, false, p);
  h_.Step();
}

void InputScript::Wheel(Vector2 p, Vector2 notches) {
  Input::SetMousePosition(p);
  Input::AddMouseScroll(notches);
  h_.Step();
}

void InputScript::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  Press(from, finger);
  h_.Step();
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100, and the whole drag takes
    // 6 frames.
    Move(from + (to - from) * (static_cast<float>(i) / steps), finger);
    h_.Step();
  }
  Release(finger);
  h_.Step();
}

void InputScript::BackKey() { h_.PressBackKey(); }

std::optional<Vector2> InputScript::ScreenPointOf(const engine::GameObject* go, const engine::Camera* cam) const {
  // The qualified name is needed, since a bare one would find this member and recurse without end.
  return test_support::ScreenPointOf(go, cam);
}

bool InputScript::TapObject(const std::string& name, const engine::Camera* cam) {
  auto p = ScreenPointOf(h_.Find(name), cam);
  if (!p) return false;
  Tap(*p);
  return true;
}

std::optional<Vector2> InputScript::WidgetCentre(const std::string& name) const {
  return test_support::WidgetCentre(h_.Find(name));
}

bool InputScript::PressButton(const std::string& name) {
  auto p = WidgetCentre(name);
  if (!p) return false;
  // The result tells that a tap was sent, not that the button reacted.
  Tap(*p);
  return true;
}

std::optional<std::string> InputScript::TextOf(const std::string& name) const {
  return test_support::TextOf(h_.Find(name));
}

engine::GameObject* InputScript::UIObjectAt(Vector2 screen) const { return test_support::UIObjectAt(screen); }

}  // namespace test_support
