// Object layers 0..31 and masks of them. Layer names are a project setting: the first few are
// fixed, scenes may name the others.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Everything = ~0;
  // What a ray sees unless told otherwise: all but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);

  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask is an int
  constexpr operator int() const { return value; }  // NOLINT

  static constexpr bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
  // Layer number of a name, -1 when no layer has it.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  // Names a layer (8..31 are free for the game).
  static void SetLayerName(int layer, const std::string& name);
};

}  // namespace engine
