// Switches a standard material between opaque, cut-out, fading and transparent drawing.
#pragma once

#include "platform/engine/material.h"

class BlendModeUtils {
 public:
  enum class Mode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
  // Blend factors as the renderer numbers them.
  enum BlendFactor { Zero = 0, One = 1, SrcAlpha = 5, OneMinusSrcAlpha = 10 };

  static void SetBlendMode(engine::Material& material, Mode mode);
};
