// Scripted input for headless tests: touches and clicks at screen points, on scene objects
// (through a camera) and on widgets by object name, and what a text widget shows.
//
//   test_support::Harness h;
//   test_support::InputScript input(h);     // fresh input and screen; frames advance input
//   input.PressButton("StartButton");       // tap at the button's centre, two frames
//   EXPECT_EQ(input.TextOf("Title"), "...");
//   input.TapObject("Player_Pawn_X4_Y1");   // through the main camera
//
// Press/Move/Release only feed; the next h.Step() sees them. Tap, Click, Drag, BackKey and
// PressButton step the frames they need. The gestures and look-ups are the Harness's own
// (screen_query.h), so both drive a scene the same way.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "tests/support/harness.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace test_support {

class InputScript {
 public:
  explicit InputScript(Harness& h);
  ~InputScript();
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  void SetScreen(int width, int height);

  // --- feeds for the next frame ---
  void Press(engine::Vector2 screen, int finger = 0);
  void Move(engine::Vector2 screen, int finger = 0);
  void Release(int finger = 0);
  void Type(const std::string& utf8);

  // --- whole gestures (they step frames) ---
  // Finger down for one frame, up the next.
  void Tap(engine::Vector2 screen, int finger = 0);
  // The same with the mouse's left button.
  void Click(engine::Vector2 screen);
  // Down at from, moves in steps frames to to, then up.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10, int finger = 0);
  void BackKey();
  // The mouse over a point turns the wheel by notches (above 0 away from the user), one frame.
  void Wheel(engine::Vector2 screen, engine::Vector2 notches);

  // --- scene objects ---
  // Where an object shows on the screen: a widget's rectangle centre; else its box collider's
  // centre (or its position) through cam; nullopt behind the camera.
  std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* go, const engine::Camera* cam = nullptr) const;
  // Taps the named object through the camera (the main camera when none); false when the
  // object or camera is missing.
  bool TapObject(const std::string& name, const engine::Camera* cam = nullptr);

  // --- widgets ---
  // Screen centre of a UI object's rectangle, when it has one and is active.
  std::optional<engine::Vector2> WidgetCentre(const std::string& name) const;
  // Taps the centre of the named widget, so whatever covers it takes the tap instead, as a
  // player would find. False when there is no such active widget.
  bool PressButton(const std::string& name);
  // The text of the Text on the named object, or of the first one under it; nullopt when none.
  std::optional<std::string> TextOf(const std::string& name) const;
  // The top-most UI object under a screen point, or null.
  engine::GameObject* UIObjectAt(engine::Vector2 screen) const;

 private:
  Harness& h_;
  engine::Vector2 last_[10];
};

}  // namespace test_support
