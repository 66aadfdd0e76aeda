// What the UI draws, for tests about readability: the colour a point of the screen ends up with
// once every filled graphic over it is blended in draw order, how much of what lies under a
// point a later graphic hides, and the contrast of two colours as people perceive it.
//
//   auto fill = test_support::FillUnder(*button->GetComponent<engine::Image>());
//   EXPECT_GE(test_support::Contrast(test_support::DrawnColour(*label), fill), 4.5);
#pragma once

#include "platform/engine/math.h"

namespace engine {
class Graphic;
}  // namespace engine

namespace test_support {

// The graphic's colour as the window draws it: its own colour, canvas-group alpha and the state
// tint of the widget that targets it.
engine::Color DrawnColour(const engine::Graphic& g);
// The opaque colour at the centre of g once every filled graphic (not texts) from the bottom up
// to and including g is blended over black.
engine::Color FillUnder(const engine::Graphic& g);
// How much of g's centre is hidden by the filled graphics drawn after it: 0 nothing, 1 all.
float CoveredFraction(const engine::Graphic& g);
// How much of the world (the board behind the UI) shows at a screen point: 1 with nothing over
// it, 0 under an opaque fill.
float WorldSeenAt(engine::Vector2 point);
// WCAG contrast ratio of two opaque colours (1 to 21); text reads well from 4.5 on.
double Contrast(engine::Color a, engine::Color b);
// A colour blended over an opaque one by its alpha.
engine::Color Over(engine::Color top, engine::Color under);

}  // namespace test_support
