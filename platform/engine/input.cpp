#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "platform/engine/engine.h"

namespace engine {
namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::KeypadEnter) + 1;
constexpr int kPinchFirstId = 1000;
constexpr float kPinchStartDistance = 200.0f;
constexpr float kPinchMinDistance = 10.0f;
constexpr int kPinchIdleFrames = 8;

struct Finger {
  Touch touch;
  bool reported = true;
  bool pinch = false;
};

struct Flags {
  bool held = false, down = false, up = false;
  void Set(bool on) {
    if (on && !held) down = true;
    if (!on && held) up = true;
    held = on;
  }
  void NewFrame() { down = up = false; }
};

struct Pinch {
  bool active = false;
  int stage = 0;  // 0: went down this frame, 1: settled, moving on feeds
  Vector2 centre;
  float distance = kPinchStartDistance;
  float pending = 0;
  int idleFrames = 0;
};

// A press, move or release fed while the frame already holds a change that it would hide (a
// release after a press of the same finger, a second press...), kept for a later frame.
struct Pending {
  enum class Kind { Press, Move, Release, Cancel, MousePosition, MouseButton } kind;
  int id = 0;  // finger id, or mouse button
  Vector2 position;
  bool down = false;
  bool positioned = true;  // a mouse button fed without a position leaves the pointer where it is
};

struct State {
  std::vector<Finger> fingers;
  std::deque<Pending> pending;
  bool multiTouch = true;
  bool simulateMouse = true;
  int mouseFinger = -1;  // the finger that drives button 0, or -1
  Vector2 mousePos;
  std::array<Flags, kButtons> buttons;
  std::array<Flags, kKeys> keys;
  std::string typed;
  Vector2 scroll;
  Pinch pinch;
  long long advancedAt = -1;  // engine frame of the last BeginFrame that took effect
};

State& S() {
  static State s;
  return s;
}

bool Live(const Finger& f) {
  return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
}

Finger* FindFinger(int id) {
  for (auto& f : S().fingers)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

bool AnyReportedHardwareTouch() {
  for (auto& f : S().fingers)
    if (f.reported && !f.pinch && Live(f)) return true;
  return false;
}

void MoveTo(Finger& f, Vector2 pos) {
  f.touch.deltaPosition += pos - f.touch.position;
  f.touch.position = pos;
  if (f.touch.phase != TouchPhase::Began) f.touch.phase = TouchPhase::Moved;
}

void PlacePinchFingers(bool move) {
  auto& p = S().pinch;
  Vector2 half{p.distance / 2, 0};
  for (int i = 0; i < 2; ++i) {
    Finger* f = FindFinger(kPinchFirstId + i);
    if (!f) continue;
    Vector2 pos = i == 0 ? p.centre - half : p.centre + half;
    if (move) {
      MoveTo(*f, pos);
      f->touch.phase = TouchPhase::Moved;
    }
  }
}

void ApplyPinch(float delta) {
  auto& p = S().pinch;
  p.distance = std::max(kPinchMinDistance, p.distance + delta);
  p.idleFrames = 0;
  PlacePinchFingers(true);
}

void AdvancePinch() {
  auto& p = S().pinch;
  if (!p.active) return;
  if (p.stage == 0) {
    p.stage = 1;
    PlacePinchFingers(true);  // a still move: readers take the starting distance
  } else if (p.pending != 0) {
    float d = p.pending;
    p.pending = 0;
    ApplyPinch(d);
  } else if (++p.idleFrames >= kPinchIdleFrames) {
    for (int i = 0; i < 2; ++i)
      if (Finger* f = FindFinger(kPinchFirstId + i)) f->touch.phase = TouchPhase::Ended;
    p = Pinch{};
  }
}

void EndFinger(int id, TouchPhase phase) {
  Finger* f = FindFinger(id);
  if (!f || !Live(*f)) return;
  f->touch.phase = phase;
  if (S().mouseFinger == id) {
    S().mouseFinger = -1;
    S().buttons[0].Set(false);
  }
}

// Whether applying e now would hide a change this frame already shows: each finger and button
// changes at most once a frame, so that every reader sees each press and each release.
bool Conflicts(const Pending& e) {
  auto& s = S();
  switch (e.kind) {
    case Pending::Kind::Press: {
      Finger* f = FindFinger(e.id);
      if (f && (f->touch.phase == TouchPhase::Began || !Live(*f))) return true;
      if (f) return false;  // a press of a held finger only moves it
      bool drivesMouse = s.simulateMouse && s.mouseFinger < 0 && (s.multiTouch || !AnyReportedHardwareTouch());
      return drivesMouse && (s.buttons[0].down || s.buttons[0].up);
    }
    case Pending::Kind::Move:
    case Pending::Kind::Release:
    case Pending::Kind::Cancel: {
      // The press frame keeps the press position; the move or release comes a frame later.
      Finger* f = FindFinger(e.id);
      return f && f->touch.phase == TouchPhase::Began;
    }
    case Pending::Kind::MousePosition:
      return false;
    case Pending::Kind::MouseButton: {
      const Flags& b = s.buttons[static_cast<std::size_t>(e.id)];
      return e.down != b.held && (b.down || b.up);
    }
  }
  return false;
}

void DoPress(int id, Vector2 pos);
void DoMove(int id, Vector2 pos);

void Apply(const Pending& e) {
  auto& s = S();
  switch (e.kind) {
    case Pending::Kind::Press: DoPress(e.id, e.position); break;
    case Pending::Kind::Move: DoMove(e.id, e.position); break;
    case Pending::Kind::Release:
      DoMove(e.id, e.position);
      EndFinger(e.id, TouchPhase::Ended);
      break;
    case Pending::Kind::Cancel: EndFinger(e.id, TouchPhase::Canceled); break;
    case Pending::Kind::MousePosition: s.mousePos = e.position; break;
    case Pending::Kind::MouseButton:
      if (e.positioned) s.mousePos = e.position;
      s.buttons[static_cast<std::size_t>(e.id)].Set(e.down);
      break;
  }
}

// Input keeps the order it was fed in: once something waits, everything after it waits too.
void Feed(const Pending& e) {
  auto& s = S();
  if (!s.pending.empty() || Conflicts(e))
    s.pending.push_back(e);
  else
    Apply(e);
}

// Every frame takes at least the first waiting change, so nothing waits for ever.
void TakePending() {
  auto& s = S();
  while (!s.pending.empty() && !Conflicts(s.pending.front())) {
    Pending e = s.pending.front();
    s.pending.pop_front();
    Apply(e);
  }
}

void DoPress(int id, Vector2 pos) {
  auto& s = S();
  if (Finger* f = FindFinger(id)) {
    if (Live(*f)) return DoMove(id, pos);
    std::erase_if(s.fingers, [id](const Finger& g) { return g.touch.fingerId == id; });
  }
  Finger f;
  f.touch.fingerId = id;
  f.touch.position = pos;
  f.touch.phase = TouchPhase::Began;
  f.reported = s.multiTouch || !AnyReportedHardwareTouch();
  if (f.reported && s.simulateMouse && s.mouseFinger < 0) {
    s.mouseFinger = id;
    s.mousePos = pos;
    s.buttons[0].Set(true);
  }
  s.fingers.push_back(f);
}

void DoMove(int id, Vector2 pos) {
  Finger* f = FindFinger(id);
  if (!f || !Live(*f)) return;
  MoveTo(*f, pos);
  if (S().mouseFinger == id) S().mousePos = pos;
}

}  // namespace

int Input::touchCount() {
  int n = 0;
  for (auto& f : S().fingers) n += f.reported ? 1 : 0;
  return n;
}

Touch Input::GetTouch(int index) {
  for (auto& f : S().fingers)
    if (f.reported && index-- == 0) return f.touch;
  return Touch{};
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> out;
  for (auto& f : S().fingers)
    if (f.reported) out.push_back(f.touch);
  return out;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

Vector3 Input::mousePosition() { return Vector3(S().mousePos); }

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().buttons[b].down; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().buttons[b].held; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().buttons[b].up; }

bool Input::GetKeyDown(KeyCode k) { return S().keys[static_cast<int>(k)].down; }
bool Input::TakeKeyDown(KeyCode k) {
  auto& key = S().keys[static_cast<int>(k)];
  return std::exchange(key.down, false);
}
bool Input::GetKey(KeyCode k) { return S().keys[static_cast<int>(k)].held; }
bool Input::GetKeyUp(KeyCode k) { return S().keys[static_cast<int>(k)].up; }
const std::string& Input::inputString() { return S().typed; }

void Input::BeginFrame() {
  auto& s = S();
  if (Engine* e = Engine::CurrentOrNull()) {
    long long frame = e->timeState().frameCount;
    if (frame == s.advancedAt) return;
    s.advancedAt = frame;
  }
  std::erase_if(s.fingers, [](const Finger& f) { return !Live(f); });
  for (auto& f : s.fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = Vector2::zero();
  }
  for (auto& b : s.buttons) b.NewFrame();
  for (auto& k : s.keys) k.NewFrame();
  s.typed.clear();
  s.scroll = Vector2::zero();
  AdvancePinch();
  TakePending();
}

void Input::PressTouch(int id, Vector2 pos) { Feed({Pending::Kind::Press, id, pos}); }

void Input::MoveTouch(int id, Vector2 pos) { Feed({Pending::Kind::Move, id, pos}); }

void Input::ReleaseTouch(int id, Vector2 pos) { Feed({Pending::Kind::Release, id, pos}); }

void Input::ReleaseTouch(int id) {
  Finger* f = FindFinger(id);
  // Without a position the finger lifts where it is last known to be, waiting moves included.
  Vector2 pos = f ? f->touch.position : Vector2::zero();
  for (const Pending& e : S().pending)
    if (e.id == id && (e.kind == Pending::Kind::Press || e.kind == Pending::Kind::Move)) pos = e.position;
  Feed({Pending::Kind::Release, id, pos});
}

void Input::CancelTouch(int id) { Feed({Pending::Kind::Cancel, id, {}}); }

void Input::SetMousePosition(Vector2 pos) { Feed({Pending::Kind::MousePosition, 0, pos}); }

void Input::SetMouseButton(int b, bool down, Vector2 pos) {
  if (b >= 0 && b < kButtons) Feed({Pending::Kind::MouseButton, b, pos, down});
}

void Input::SetMouseButton(int b, bool down) {
  if (b >= 0 && b < kButtons) Feed({Pending::Kind::MouseButton, b, {}, down, false});
}

void Input::SetKey(KeyCode k, bool down) { S().keys[static_cast<int>(k)].Set(down); }

void Input::AddInputString(const std::string& utf8) { S().typed += utf8; }

Vector2 Input::mouseScrollDelta() { return S().scroll; }

void Input::AddMouseScroll(Vector2 notches) { S().scroll += notches; }

void Input::FeedPinch(Vector2 centre, float distanceDelta) {
  auto& p = S().pinch;
  if (p.active) {
    if (p.stage == 0)
      p.pending += distanceDelta;
    else
      ApplyPinch(distanceDelta);
    return;
  }
  p = Pinch{};
  p.active = true;
  p.centre = centre;
  p.pending = distanceDelta;
  for (int i = 0; i < 2; ++i) {
    std::erase_if(S().fingers, [i](const Finger& g) { return g.touch.fingerId == kPinchFirstId + i; });
    Finger f;
    f.pinch = true;
    f.touch.type = TouchType::Indirect;
    f.touch.fingerId = kPinchFirstId + i;
    f.touch.position = centre + Vector2{(i == 0 ? -0.5f : 0.5f) * p.distance, 0};
    f.touch.phase = TouchPhase::Began;
    S().fingers.push_back(f);
  }
}

void Input::Reset() {
  S() = State{};
  // Input fed from now until the next frame belongs to that frame.
  if (Engine* e = Engine::CurrentOrNull()) S().advancedAt = e->timeState().frameCount;
}

}  // namespace engine
