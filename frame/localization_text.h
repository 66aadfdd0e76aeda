// Puts a keyed text into the text widget of its object each time it is enabled, and keeps it
// registered so a language change sets it again.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui_graphic.h"

class LocalizationText : public engine::Cloneable<LocalizationText> {
 public:
  engine::Ref<engine::Text> text;
  std::string key;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(text); }

 protected:
  void OnEnable() override;
};
