#include "frame/widgets/circle_outline.h"

#include <cmath>

void CircleOutline::ModifyMesh(std::vector<engine::UIVertex>& verts) const {
  if (!isActiveAndEnabled()) return;
  engine::Color32 shadow = engine::Color32::From(m_EffectColor);
  size_t start = 0;
  for (int i = 0; i < m_nEffectNumber; ++i) {
    float angle = 2 * engine::mathf::PI * static_cast<float>(i) / static_cast<float>(m_nEffectNumber);
    engine::Vector3 offset{m_EffectDistance * std::cos(angle), m_EffectDistance * std::sin(angle), 0};
    size_t end = verts.size();
    verts.reserve(end * 2);
    // Each pass keeps an untouched copy at the back and turns the vertex itself into this pass's
    // shadow; the next pass works on those copies, so the graphic ends up last, on top.
    for (size_t j = start; j < end; ++j) {
      verts.push_back(verts[j]);
      engine::UIVertex& v = verts[j];
      std::uint8_t alpha = m_UseGraphicAlpha ? static_cast<std::uint8_t>(shadow.a * v.color.a / 255) : shadow.a;
      v.position = v.position + offset;
      v.color = shadow;
      v.color.a = alpha;
    }
    start = end;
  }
}
