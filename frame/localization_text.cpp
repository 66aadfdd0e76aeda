/*
 * Looks up the widget when unset, then registers it under key.
 */
#include "frame/localization_text.h"

#include "frame/localization.h"

void LocalizationText::OnEnable() {
  if (!text) text = GetComponent<engine::Text>();
  Localization::SetLocalizationText(key, text.get());
}
