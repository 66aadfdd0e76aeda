// The text table: one text per key and language, the current language, and the text widgets that
// show keyed texts, all set again when the language changes. One working copy of the table
// (loaded from the resource "Localization") serves the whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ui_graphic.h"

class Localization {
 public:
  static constexpr const char* LocalizationPath = "Localization";

  struct KeyValue {
    std::string key;
    std::vector<std::string> values;  // by language index
  };

  struct KeyAndText {
    std::string key;
    engine::Ref<engine::Text> text;

    void Set(const std::vector<KeyValue>* rows, int languageIndex, const std::vector<std::string>* languages);
    void Set(const std::vector<KeyValue>* rows, int languageIndex, const std::string& newKey);
    void Set(const std::vector<KeyValue>* rows, int languageIndex, const std::string& newKey,
             const std::vector<std::string>* languages);
    void Set(const std::vector<KeyValue>* rows, int languageIndex);
    bool Set(const std::string& value);
  };

  char _split = '\t';
  std::string _mainLanguage = "Japanese";
  std::vector<std::string> _languages;
  std::vector<std::string> _keys;
  std::vector<KeyValue> _data;
  std::shared_ptr<std::vector<std::shared_ptr<KeyAndText>>> _keyAndTextList =
      std::make_shared<std::vector<std::shared_ptr<KeyAndText>>>();

  // The working copy, made from the loaded asset on first use (and again if it was dropped).
  static Localization* Instance();
  // Drops the working copy, so the next use copies the asset afresh (tests).
  static void ResetInstance();

  static bool Initialize(const std::string& language);
  static std::string GetText(const std::string& key);
  static void SetLocalizationText(const std::string& key, engine::Text* text);
  static void SetLocalizationText(const std::string& key, engine::Text* text, const std::string& language);
  static int GetLanguageIndex();
  static int GetLanguageIndex(const std::string& name);
  static const KeyValue* GetKeyValue(const std::string& key, const std::vector<KeyValue>* rows);
  static const std::vector<KeyValue>& Data();
  static const std::vector<std::string>& Languages();
  static const std::vector<std::string>& Keys();

  bool _Initialize(const std::string& language);
  bool _Initialize();
  std::string _GetText(const std::string& key) const;
  void _SetLocalizationText(const std::string& key, engine::Text* text);
  void _SetLocalizationText(const std::string& key, engine::Text* text, const std::string& language);
  int _GetLanguageIndex(const std::string& name) const;

  // Reads the authored table: a header row "key<TAB>language..." then one row per key; lines
  // starting with '#' and blank lines are skipped; "\n", "\t" and "\\" inside texts are escapes.
  static std::shared_ptr<Localization> FromTable(const std::string& source);
  // Registers the resource "Localization" (the authored table under the asset root) unless a
  // test registered its own, and lets SaveData select the language through it.
  static void RegisterResource();
};
