/*
 * Tints the square's sprite and puts its starting colour back after a delay. Awake has to run
 * first, as it fetches the sprite and records the colour that highlights later restore. Without a
 * sprite, colour changes do nothing and color() reports startColor.
 */
#include "chess/cg_square_script.h"

#include "chess/cg_global.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/transform.h"

void cgSquareScript::Awake() {
  sprite_ = GetComponent<engine::SpriteRenderer>();
  if (sprite_) startColor = sprite_->color();
}

void cgSquareScript::changeColor(engine::Color color) {
  if (sprite_) sprite_->SetColor(color);
}

engine::Color cgSquareScript::color() const { return sprite_ ? sprite_->color() : startColor; }

void cgSquareScript::highlightTemporarily(engine::Color highlightColor) {
  // The earlier timer has to stop first; left running, it would restore startColor partway through
  // the new highlight.
  StopCoroutine(highlight_);
  highlight_ = StartCoroutine(highlighterTimer(highlightColor));
}

engine::Routine cgSquareScript::highlighterTimer(engine::Color hightlightColor) {
  changeColor(hightlightColor);
  co_await engine::WaitForSeconds(HighlightSeconds);
  changeColor(startColor);
}

void cgSquareScript::addDebugText() {
  engine::GameObject* label = engine::GameObject::Create("Text", transform()->root());
  // The label's parent is the root, not this square, so the square's position is copied over.
  label->transform()->SetPosition(transform()->position());
  const std::string text = std::to_string(cgGlobal::IndexFromCellName(uniqueName)) + " , " + uniqueName;
  auto sprite = engine::Sprite::Create(text, {40, 12}, 100);
  sprite->SetGlyph(text);
  auto* renderer = label->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(std::move(sprite));
  renderer->SetColor({0.5f, 0.5f, 0.5f, 1});
  renderer->SetSortingOrder(20);
}
