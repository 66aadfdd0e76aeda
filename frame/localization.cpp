/*
 * Looks up texts by key and language and keeps registered widgets in step with the current
 * language. The static functions forward to one working copy, which Instance builds on first use
 * by registering the resource, loading it and copying it. FromTable turns the tab-separated source
 * into rows whose values line up by index with the language list. _SetLocalizationText records a
 * widget with its key, and _Initialize later walks those records to set each text again. A missing
 * key or value shows as an empty text.
 */
#include "frame/localization.h"

#include <sstream>

#include "frame/save_data.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace {

std::shared_ptr<Localization>& WorkingCopy() {
  static std::shared_ptr<Localization> copy;
  return copy;
}

// SaveData selects the language through the table as soon as the table is linked in.
const bool kSelectorInstalled = [] {
  SaveData::languageSelector = [](const std::string& language) { Localization::Initialize(language); };
  return true;
}();

}  // namespace

void Localization::KeyAndText::Set(const std::vector<KeyValue>* rows, int languageIndex,
                                   const std::vector<std::string>* languages) {
  // Without languages the widget keeps the text it has, instead of being blanked as for a missing
  // key.
  if (!languages || languages->empty()) return;
  Set(rows, languageIndex, std::string(key));
}

void Localization::KeyAndText::Set(const std::vector<KeyValue>* rows, int languageIndex, const std::string& newKey) {
  if (!rows) return;
  // The key is stored before the lookup, so an entry whose row is missing still remembers what it
  // was asked to show.
  key = newKey;
  const KeyValue* row = GetKeyValue(key, rows);
  // A row can be shorter than the language list: with two values, index 2 blanks the widget.
  if (!row || languageIndex < 0 || languageIndex >= static_cast<int>(row->values.size())) {
    Set(std::string());
    return;
  }
  Set(row->values[static_cast<std::size_t>(languageIndex)]);
}

void Localization::KeyAndText::Set(const std::vector<KeyValue>* rows, int languageIndex, const std::string& newKey,
                                   const std::vector<std::string>* languages) {
  if (!languages || languages->empty()) return;
  Set(rows, languageIndex, newKey);
}

void Localization::KeyAndText::Set(const std::vector<KeyValue>* rows, int languageIndex) {
  Set(rows, languageIndex, std::string(key));
}

bool Localization::KeyAndText::Set(const std::string& value) {
  engine::Text* widget = text.get();
  // The widget may be gone while its entry is still listed; then there is nothing to set.
  if (!widget) return false;
  widget->SetText(value);
  return true;
}

Localization* Localization::Instance() {
  auto& copy = WorkingCopy();
  if (!copy) {
    // The loader has to be registered before Load asks for it. If loading still yields nothing, an
    // empty table stands in and lookups return empty texts.
    RegisterResource();
    auto asset = engine::Resources::Load<Localization>(LocalizationPath);
    copy = asset ? std::make_shared<Localization>(*asset) : std::make_shared<Localization>();
    // The registry belongs to the copy alone, so run-time registrations never reach the asset.
    copy->_keyAndTextList = std::make_shared<std::vector<std::shared_ptr<KeyAndText>>>();
  }
  return copy.get();
}

// Pointers and references obtained from Instance, Data, Languages, Keys or GetKeyValue on this
// copy dangle afterwards. The widget registrations are lost with it, so widgets must register
// again to follow language changes.
void Localization::ResetInstance() { WorkingCopy().reset(); }

bool Localization::Initialize(const std::string& language) { return Instance()->_Initialize(language); }
std::string Localization::GetText(const std::string& key) { return Instance()->_GetText(key); }
void Localization::SetLocalizationText(const std::string& key, engine::Text* text) {
  Instance()->_SetLocalizationText(key, text);
}
void Localization::SetLocalizationText(const std::string& key, engine::Text* text, const std::string& language) {
  Instance()->_SetLocalizationText(key, text, language);
}
int Localization::GetLanguageIndex() {
  Localization* l = Instance();
  return l->_GetLanguageIndex(l->_mainLanguage);
}
int Localization::GetLanguageIndex(const std::string& name) { return Instance()->_GetLanguageIndex(name); }

// Searches in table order, so the first row wins when a key occurs twice. The result points into
// the given vector and is valid only while that vector is unchanged.
const Localization::KeyValue* Localization::GetKeyValue(const std::string& key, const std::vector<KeyValue>* rows) {
  if (!rows) return nullptr;
  for (const auto& row : *rows)
    if (row.key == key) return &row;
  return nullptr;
}

const std::vector<Localization::KeyValue>& Localization::Data() { return Instance()->_data; }
const std::vector<std::string>& Localization::Languages() { return Instance()->_languages; }
const std::vector<std::string>& Localization::Keys() { return Instance()->_keys; }

bool Localization::_Initialize(const std::string& language) {
  _mainLanguage = language;
  if (!_keyAndTextList) _keyAndTextList = std::make_shared<std::vector<std::shared_ptr<KeyAndText>>>();
  auto& list = *_keyAndTextList;
  // Walks backwards so that erasing an entry does not shift the ones still to be visited. The loop
  // below relies on null entries being gone.
  for (std::size_t i = list.size(); i-- > 0;)
    if (!list[i]) list.erase(list.begin() + static_cast<long>(i));
  int index = _GetLanguageIndex(_mainLanguage);
  for (auto& entry : list) entry->Set(&_data, index, &_languages);
  return true;
}

bool Localization::_Initialize() { return _Initialize(std::string(_mainLanguage)); }

std::string Localization::_GetText(const std::string& key) const {
  const KeyValue* row = GetKeyValue(key, &_data);
  int index = _GetLanguageIndex(_mainLanguage);
  // Only the upper bound needs a check, since _GetLanguageIndex never returns a negative number.
  if (!row || index >= static_cast<int>(row->values.size())) return {};
  return row->values[static_cast<std::size_t>(index)];
}

void Localization::_SetLocalizationText(const std::string& key, engine::Text* text) {
  _SetLocalizationText(key, text, _mainLanguage);
}

void Localization::_SetLocalizationText(const std::string& key, engine::Text* text, const std::string& language) {
  if (!engine::IsAlive(text) || key.empty() || !_keyAndTextList) return;
  auto& list = *_keyAndTextList;
  std::shared_ptr<KeyAndText> found;
  // One pass both prunes entries without a widget and looks for this widget, stopping at the
  // match. Reusing the match with a new key keeps a single entry per widget; a second one would
  // let an old key overwrite the text at the next language change.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (!list[i] || !list[i]->text) {
      list.erase(list.begin() + static_cast<long>(i));
      continue;
    }
    if (list[i]->text.get() == text) {
      found = list[i];
      found->key = key;
      break;
    }
  }
  if (!found) {
    found = std::make_shared<KeyAndText>();
    found->key = key;
    found->text = text;
    list.push_back(found);
  }
  // The given language applies to this one setting; it is not stored, so the next _Initialize puts
  // the widget into the main language.
  found->Set(&_data, _GetLanguageIndex(language), &_languages);
}

int Localization::_GetLanguageIndex(const std::string& name) const {
  for (std::size_t i = 0; i < _languages.size(); ++i)
    if (_languages[i] == name) return static_cast<int>(i);
  // An unknown language falls back to the first column, and so does an empty list; callers cannot
  // tell this 0 from a real match.
  return 0;
}

namespace {

std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      // A backslash followed by n or t gives a line break or a tab; before another character it is
      // dropped and that character kept, so two backslashes give one. A lone backslash at the end
      // of the text stays.
      char c = s[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    // On the last cell tab is npos, and the oversized length makes substr run to the end of the
    // line. There is at least one cell, and a trailing tab yields an empty last cell.
    cells.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

}  // namespace

std::shared_ptr<Localization> Localization::FromTable(const std::string& source) {
  auto table = std::make_shared<Localization>();
  std::istringstream in(source);
  std::string line;
  bool header = true;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the carriage return of Windows line endings, which would otherwise end up in
    // the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto cells = SplitTabs(line);
    if (header) {
      // The first header cell names the key column and is dropped, so language i matches values[i]
      // of each row.
      table->_languages.assign(cells.begin() + 1, cells.end());
      header = false;
      continue;
    }
    if (cells[0].empty()) {
      engine::Log::Warning("Localization: row without a key on line " + std::to_string(lineNo));
      continue;
    }
    KeyValue row{cells[0], {}};
    // Unescaping comes after the split, so an escaped tab inside a text does not start a new cell.
    for (std::size_t i = 1; i < cells.size(); ++i) row.values.push_back(Unescape(cells[i]));
    table->_keys.push_back(row.key);
    table->_data.push_back(std::move(row));
  }
  // Until a language is selected, the first column is the current one, replacing the member's
  // default.
  if (!table->_languages.empty()) table->_mainLanguage = table->_languages[0];
  return table;
}

void Localization::RegisterResource() {
  (void)kSelectorInstalled;
  if (engine::Resources::Has(LocalizationPath)) return;
  engine::Resources::Register<Localization>(LocalizationPath, []() -> std::shared_ptr<Localization> {
    auto text = engine::Resources::ReadText("localization/localization.tsv");
    // A null result makes Instance fall back to an empty table.
    if (!text) return nullptr;
    return FromTable(*text);
  });
}
