// Touches, the primary pointer, keys and typed text, as the game reads them each frame.
//
// A backend (the desktop window, or a test script) feeds one frame's worth of input before the
// frame runs:
//   Input::BeginFrame();                      // ends last frame: Ended touches go, flags clear
//   Input::PressTouch(0, {540, 960});         // or MoveTouch / ReleaseTouch / CancelTouch
//   Input::SetMouseButton(0, true, {x, y});   // mouse, when the backend has one
//   Input::SetBackKey(true);                  // Escape / the Android back button
//   Input::FeedPinch({540, 960}, 12.0f);      // wheel as a two-finger pinch
//   Input::AddMouseScroll({0, 1});            // and as a scroll of the list under the pointer
//   ...then the frame loop steps.
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
//
// Each finger and mouse button changes at most once a frame, so that every reader (touch phases,
// the button flags, the UI) sees every press and every release: what would hide a change already
// fed for this frame (a quick click's release, a second tap) waits, in the order fed, and the
// following frames take it. A press and release fed together thus show as Began (button down) on
// one frame and Ended (button up) on the next.
//
// While a touch is down the first reported touch also drives mouse button 0 (as phones do), so
// game code may read either. With multi-touch off, only the first finger down is reported; any
// finger that lands while it is held stays unreported for its whole life. The pinch feed's two
// fingers are not hardware touches and are always reported.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Direct: a finger on the screen. Indirect: made up by the backend (the wheel's pinch); the UI
// does not take these as presses.
enum class TouchType { Direct, Indirect };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
  TouchType type = TouchType::Direct;
};

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Home,
  End,
  KeypadEnter,
};

class Input {
 public:
  // --- what the game reads ---
  static int touchCount();
  // The i-th reported touch, in the order the fingers went down. Out of range: a default Touch.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  // Touches drive mouse button 0 (on unless switched off).
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);

  static Vector3 mousePosition();
  // Button 0 is the primary pointer. Down/Up hold for the one frame in which it changed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKeyDown(KeyCode key);
  // GetKeyDown, and when the key went down, hides that from every later reader this frame: a
  // window over the whole screen takes the back key before the screen under it sees it.
  static bool TakeKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame (UTF-8); '\b' stands for a backspace, '\n' for Return.
  static const std::string& inputString();
  // Wheel notches turned this frame: y above 0 away from the user (towards the top of a list),
  // x above 0 to the right.
  static Vector2 mouseScrollDelta();

  // --- what the backend feeds ---
  // Ends the last frame's input. Only the first call after an engine frame takes effect, so a
  // host may call it both after a frame and before the next.
  static void BeginFrame();
  static void PressTouch(int fingerId, Vector2 position);
  static void MoveTouch(int fingerId, Vector2 position);
  static void ReleaseTouch(int fingerId, Vector2 position);
  static void ReleaseTouch(int fingerId);
  static void CancelTouch(int fingerId);
  static void SetMousePosition(Vector2 position);
  static void SetMouseButton(int button, bool down, Vector2 position);
  static void SetMouseButton(int button, bool down);
  static void SetKey(KeyCode key, bool down);
  static void SetBackKey(bool down) { SetKey(KeyCode::Escape, down); }
  static void AddInputString(const std::string& utf8);
  // Adds wheel notches to this frame's scroll (several wheel events may come in one frame).
  static void AddMouseScroll(Vector2 notches);
  // Spreads two virtual fingers around centre by distanceDelta pixels (negative pinches in).
  // The fingers go down on the first feed, report one still move on the next frame (so readers
  // can take their starting distance), then move by what was fed; they lift after a few frames
  // without feeds.
  static void FeedPinch(Vector2 centre, float distanceDelta);

  // Forgets every touch, button, key and setting (tests).
  static void Reset();
};

}  // namespace engine
