/*
 * One row of fixed render settings is looked up for the mode and written to the material as a
 * whole, so nothing from an earlier mode stays behind.
 */
#include "frame/widgets/blend_mode_utils.h"

#include <string>

namespace {

struct Setting {
  const char* renderType;
  int src, dst, zWrite;
  const char* keyword;  // the one keyword on, or none
  int queue;
};

Setting For(BlendModeUtils::Mode mode) {
  using B = BlendModeUtils;
  switch (mode) {
    case B::Mode::Cutout:
      return {"TransparentCutout", B::One, B::Zero, 1, "_ALPHATEST_ON", 2450};
    case B::Mode::Fade:
      return {"Transparent", B::SrcAlpha, B::OneMinusSrcAlpha, 0, "_ALPHABLEND_ON", 3000};
    case B::Mode::Transparent:
      return {"Transparent", B::One, B::OneMinusSrcAlpha, 0, "_ALPHAPREMULTIPLY_ON", 3000};
    case B::Mode::Opaque:
      break;
  }
  // Opaque, or a value outside the enum, ends here: the source replaces what is behind it, depth
  // is written and no keyword is on.
  return {"", B::One, B::Zero, 1, nullptr, -1};
}

}  // namespace

void BlendModeUtils::SetBlendMode(engine::Material& material, Mode mode) {
  Setting s = For(mode);
  material.SetOverrideTag("RenderType", s.renderType);
  material.SetInt("_SrcBlend", s.src);
  material.SetInt("_DstBlend", s.dst);
  material.SetInt("_ZWrite", s.zWrite);
  for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
    // The null test comes first because comparing a std::string with a null pointer is undefined.
    if (s.keyword && std::string(k) == s.keyword)
      material.EnableKeyword(k);
    else
      material.DisableKeyword(k);
  }
  material.SetRenderQueue(s.queue);
}
