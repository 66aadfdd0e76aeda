/*
 * Turns the mouse button into press and release events on one piece, and keeps its sprite and
 * position in step with its type and square. Update waits for a press that hits this piece, calls
 * _onDown, and calls _onUp once the button is up again. In between, pressed_ holds the state
 * across frames.
 */
#include "chess/cg_chess_piece_script.h"

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_event_system.h"

void cgChessPieceScript::SetCallbacks(Action onDown, Action onUp) {
  _onDown = std::move(onDown);
  _onUp = std::move(onUp);
}

void cgChessPieceScript::SetType(int t) {
  type = static_cast<Type>(t);
  white = t > 0;
  const int index = SpriteIndex(t);
  // type and white are already set here; with too few sprites the old picture stays.
  if (index < 0 || index >= static_cast<int>(sprites.size())) return;
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

void cgChessPieceScript::PlaceAt(const cgSquareScript* s) {
  if (!s) return;
  const engine::Vector3 at = s->transform()->position();
  transform()->SetPosition({at.x, at.y, 0});
}

void cgChessPieceScript::StartAtSquare(cgSquareScript* s) {
  square = s;
  dead = false;
  PlaceAt(s);
}

// A null square leaves the sprite where it is but still clears the piece's square.
void cgChessPieceScript::moveToSquare(cgSquareScript* s) {
  PlaceAt(s);
  square = s;
}

bool cgChessPieceScript::UnderPointer() const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  // A press on a button over the board belongs to the button.
  if (engine::EventSystem* events = engine::EventSystem::current(); events && events->IsPointerOverGameObject())
    return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit)) return false;
  return hit.gameObject() == gameObject();
}

void cgChessPieceScript::Update() {
  if (!pressed_) {
    if (!engine::Input::GetMouseButtonDown(0) || !UnderPointer()) return;
    pressed_ = true;
    if (!dead && _onDown) _onDown(this);
    return;
  }
  // The release goes to the piece that took the press, wherever the pointer is now.
  if (engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0)) return;
  // Cleared for a dead piece too, so one that died while held can't stay pressed; it just reports
  // no release.
  pressed_ = false;
  if (!dead && _onUp) _onUp(this);
}
