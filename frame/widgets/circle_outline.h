// An outline for a text or image: m_nEffectNumber copies of the graphic shifted round a circle
// of m_EffectDistance, drawn in m_EffectColor under the graphic itself.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui_graphic.h"

class CircleOutline : public engine::Cloneable<CircleOutline, engine::BaseMeshEffect> {
 public:
  engine::Color m_EffectColor{0, 0, 0, 0.5f};
  float m_EffectDistance = 1;
  int m_nEffectNumber = 4;
  bool m_UseGraphicAlpha = true;

  void ModifyMesh(std::vector<engine::UIVertex>& verts) const override;
};
