// Scene data for swapping a text's font on platforms that lack it; nothing to swap here.
#pragma once

#include <string>

#include "platform/engine/component.h"

class FontChange : public engine::Cloneable<FontChange> {
 public:
  std::string beforeFont;
  std::string afterFont;
  bool change = false;
};
