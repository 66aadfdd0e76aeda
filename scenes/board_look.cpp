/*
 * Copies the state held by PieceManager into sprite renderers once a frame. LateUpdate runs three
 * passes, over pieces, square markers and lost-piece counters, which read that state and write
 * renderers, transforms and active flags. No state is cached between frames, so a colour or sprite
 * set on a visible renderer by other code is overwritten by the next pass.
 */
#include "scenes/board_look.h"

#include "platform/engine/sprite_renderer.h"
#include "play/piece_manager.h"

namespace {

using engine::Color;

// Gives null both for a missing object and for one without a renderer, so callers need a single
// test.
engine::SpriteRenderer* RendererOf(engine::GameObject* go) {
  return go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
}

Color ToColor(const DrawColor& c) { return {c.r, c.g, c.b, c.a}; }

// Dominance pictures: white attacks once / more, black once / more, both equally, white ahead,
// black ahead.
const Color kDominance[7] = {{0.25f, 0.55f, 1, 0.22f}, {0.25f, 0.55f, 1, 0.38f}, {1, 0.3f, 0.25f, 0.22f},
                             {1, 0.3f, 0.25f, 0.38f},  {0.7f, 0.4f, 0.9f, 0.3f}, {0.25f, 0.55f, 1, 0.3f},
                             {1, 0.3f, 0.25f, 0.3f}};

}  // namespace

// The three passes dereference pieceManager unchecked and rely on this test.
void BoardLook::LateUpdate() {
  if (!pieceManager) return;
  SyncPieces();
  SyncMarkers();
  SyncCounters();
}

// A lost-piece counter shows its piece only once a piece of that kind was lost.
void BoardLook::SyncCounters() {
  for (auto* list : {&pieceManager->whitePieceCountList, &pieceManager->blackPieceCountList}) {
    for (PieceCount* count : *list) {
      if (!engine::IsAlive(count)) continue;
      if (engine::Transform* glyph = count->transform()->Find("Glyph"))
        glyph->gameObject()->SetActive(count->GetPieceCount() > 0);
    }
  }
}

void BoardLook::SyncPieces() {
  PieceManager& pm = *pieceManager;
  // Glyphs stand upright for whoever sits at the bottom of the 2D board.
  engine::Vector3 flat = pm.White() ? engine::Vector3{90, 90, 0} : engine::Vector3{90, -90, 0};
  for (Piece* p : pm.pieceList) {
    if (!engine::IsAlive(p)) continue;
    auto kind = static_cast<std::size_t>(p->pieceType);
    // The kind indexes arrays of six glyphs. The cast to an unsigned type turns a negative value
    // into a huge one, so this one comparison rejects both ends of the range.
    if (kind >= 6) continue;
    if (engine::SpriteRenderer* sr = RendererOf(p->sprite2D.get())) {
      // isPlayer selects the white colouring here. The alpha comes from the piece, so a fade
      // reaches the solid glyph and the outline alike.
      sr->SetSprite(solidGlyphs[kind]);
      sr->SetColor(p->isPlayer ? Color{1, 1, 1, p->sprite2DAlpha} : Color{0.08f, 0.08f, 0.08f, p->sprite2DAlpha});
      // Flat on the board whatever way the piece itself is turned.
      engine::Transform* board = p->transform()->parent();
      // A piece without a parent is laid flat against the world's axes instead.
      engine::Quaternion boardRotation = board ? board->rotation() : engine::Quaternion::identity();
      p->sprite2D->transform()->SetRotation(boardRotation * engine::Quaternion::Euler(flat));
      if (engine::Transform* outline = p->sprite2D->transform()->Find("Outline")) {
        outline->gameObject()->SetActive(p->isPlayer);
        if (auto* o = outline->gameObject()->GetComponent<engine::SpriteRenderer>()) {
          o->SetSprite(outlineGlyphs[kind]);
          o->SetColor({0, 0, 0, p->sprite2DAlpha});
        }
      }
    }
    if (engine::SpriteRenderer* sel = RendererOf(p->selectEffect.get())) {
      sel->SetSprite(square);
      Color c = ToColor(p->selectEffectColor);
      // Halves the alpha of the local copy only, 0.8 becoming 0.4; halving the piece's own colour
      // would darken it further each frame.
      c.a *= 0.5f;
      sel->SetColor(c);
      p->selectEffect->transform()->SetLocalEulerAngles({90, p->selectEffectAngle, 0});
    }
  }
}

void BoardLook::SyncMarkers() {
  PieceManager& pm = *pieceManager;
  for (auto& row : pm.moveEffectList) {
    for (MoveEffect* m : row) {
      if (!engine::IsAlive(m)) continue;
      engine::Transform* child = m->transform()->Find("Marker");
      auto* sr = child ? child->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (!sr) continue;
      // All three conditions must hold. A hidden marker keeps its old sprite, colour and scale,
      // which are refreshed in the same frame it becomes visible again.
      bool visible = m->Shown() && m->rendererEnabled && m->sprite != MarkerSprite::None;
      sr->SetEnabled(visible);
      if (!visible) continue;
      bool attack = m->sprite == MarkerSprite::Attack;
      sr->SetSprite(attack ? attackGlyph : moveGlyph);
      Color c = ToColor(m->color);
      c.a *= 0.85f;
      sr->SetColor(c);
      // Only the x scale is used, for all three axes. A scale of 0.5 gives 0.9 for an attack
      // marker and 0.45 for a move marker.
      float s = attack ? m->scale.x * 1.8f : m->scale.x * 0.9f;
      child->SetLocalScale({s, s, s});
    }
  }
  for (auto& row : pm.dominanceEffectList) {
    for (DominanceEffect* d : row) {
      if (!engine::IsAlive(d)) continue;
      auto* sr = d->GetComponent<engine::SpriteRenderer>();
      if (!sr) continue;
      // kDominance has seven entries, so an index outside 0..6 hides the shade instead of reading
      // past the table.
      bool visible = d->rendererEnabled && d->spriteIndex >= 0 && d->spriteIndex < 7;
      sr->SetEnabled(visible);
      if (visible) sr->SetColor(kDominance[d->spriteIndex]);
    }
  }
}
