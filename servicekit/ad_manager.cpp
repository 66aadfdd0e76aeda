/*
 * Reads the ad settings from text, holds the process-wide list and its status, and draws the row
 * that serves a spot. Settings pass through Parse into the cached instance, whose default rows are
 * a fallback for the fetch routine. That routine fills the static list and status, which Judge and
 * the accessors then read. The random draw and the advertising-id reader are replaceable
 * functions, kept apart from the settings.
 */
#include "servicekit/ad_manager.h"

#include <cctype>
#include <sstream>
#include <utility>

#include "platform/engine/log.h"
#include "servicekit/setting_lines.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/store/prefs.h"

namespace Tarvo::Ad {
namespace {

std::optional<bool> ParseBool(const std::string& v) {
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return std::nullopt;
}

std::optional<int32_t> ParseInt(const std::string& v) {
  try {
    size_t used = 0;
    long long n = std::stoll(v, &used);
    // Trailing characters are refused, so "12x" is no number. Parsing as long long lets the range
    // check see values beyond 32 bits; empty text and still larger numbers make stoll throw and
    // end in the catch.
    if (used != v.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// "spot, type, active, percent, language": the language keeps its own commas.
std::optional<AdDto> ParseRow(const std::string& value) {
  std::vector<std::string> head;
  size_t start = 0;
  // Only the first four commas split. "3, 1, true, 40, en, fr" gives four head fields and leaves
  // "en, fr" as the language; "3, 1, true, 40" has no fourth comma, so the percent takes the rest
  // and the language is empty.
  for (int i = 0; i < 4; ++i) {
    size_t comma = value.find(',', start);
    if (comma == std::string::npos) {
      if (i < 3) return std::nullopt;
      head.push_back(Trim(value.substr(start)));
      start = value.size();
      break;
    }
    head.push_back(Trim(value.substr(start, comma - start)));
    start = comma + 1;
  }
  auto spot = ParseInt(head[0]);
  auto type = ParseInt(head[1]);
  auto active = ParseBool(head[2]);
  auto percent = ParseInt(head[3]);
  if (!spot || !type || !active || !percent) return std::nullopt;
  AdDto row;
  row.spot = *spot;
  row.type = *type;
  row.active = *active;
  row.percent = *percent;
  std::string language = start < value.size() ? Trim(value.substr(start)) : "";
  // An empty remainder leaves the field as AdDto initialises it instead of storing an empty
  // string.
  if (!language.empty()) row.language = language;
  return row;
}

std::shared_ptr<AdManager> LoadAsset() {
  auto text = engine::Resources::ReadText(AdManager::kResourcePath);
  if (!text) return std::make_shared<AdManager>();
  return AdManager::Parse(*text);
}

float EngineDraw(float max) { return engine::Random::Range(0.0f, max); }

// Returned by reference so that SetDrawSource can assign to it; the local static is built on first
// use, whatever the order in which other statics are initialised.
AdManager::DrawSource& Draw() {
  static AdManager::DrawSource source = EngineDraw;
  return source;
}

AdManager::AdvertisingIdReader& Reader() {
  static AdManager::AdvertisingIdReader reader;
  return reader;
}

}  // namespace

std::shared_ptr<AdManager> AdManager::_instance;
std::shared_ptr<AdJson> AdManager::_adView;
Ad::AdStatus AdManager::_adStatus = Ad::AdStatus::Loading;
engine::Ref<AdThread> AdManager::_thread;
std::function<void(const std::shared_ptr<AdJson>&)> AdManager::OnLoaded;

std::shared_ptr<AdManager> AdManager::Parse(const std::string& text) {
  auto manager = std::make_shared<AdManager>();
  ForEachSettingLine(text, [&manager](const SettingLine& s) {
    bool ok = false;
    if (s.key == "useLastData") {
      auto flag = ParseBool(s.value);
      if (flag) manager->_useLastData = *flag;
      ok = flag.has_value();
    } else if (s.key == "row") {
      auto row = ParseRow(s.value);
      if (row) manager->_useDefaultData.push_back(*row);
      ok = row.has_value();
    }
    // An unknown key leaves ok false as well, so a misspelt name is logged just like a malformed
    // value.
    if (!ok) engine::Log::Error("Ad/AdManager: line " + std::to_string(s.number) + " is not understood; skipped");
  });
  return manager;
}

std::shared_ptr<AdManager> AdManager::Instance() {
  if (!_instance) {
    // The loader is registered only when the path has none, so one registered earlier stays in
    // force.
    if (!engine::Resources::Has(kResourcePath)) engine::Resources::Register<AdManager>(kResourcePath, LoadAsset);
    _instance = engine::Resources::Load<AdManager>(kResourcePath);
    // LoadAsset gives a default object when there is no text, so callers such as FinishLoading can
    // use the result without a null test.
    if (!_instance) _instance = LoadAsset();
  }
  return _instance;
}

void AdManager::SetInstance(std::shared_ptr<AdManager> manager) { _instance = std::move(manager); }

const std::shared_ptr<AdJson>& AdManager::AdView() { return _adView; }
void AdManager::SetAdView(std::shared_ptr<AdJson> view) { _adView = std::move(view); }
Ad::AdStatus AdManager::AdStatus() { return _adStatus; }
void AdManager::SetAdStatus(Ad::AdStatus status) { _adStatus = status; }

std::vector<std::optional<AdDto>>* AdManager::AdParameter() {
  if (!_adView || !_adView->adList || _adView->adList->empty()) return nullptr;
  // This points into the list that _adView holds. Do not keep it across SetAdView or the end of a
  // fetch, since either may replace that list.
  return &*_adView->adList;
}

std::string AdManager::LastData() { return store::Prefs::GetString(LastDataKey); }

void AdManager::SetLastData(const std::string& text) {
  store::Prefs::SetString(LastDataKey, text);
  store::Prefs::Save();
}

std::optional<AdDto> AdManager::Judge(int32_t spot) { return Judge(spot, _adView.get()); }

// Each candidate's percent is its absolute share of the spot's draws: the draw runs over what
// is left of 100 after the candidates before it, so 30, 50 and 20 come out 30 %, 50 % and 20 %.
std::optional<AdDto> AdManager::Judge(int32_t spot, AdJson* adInfomation) {
  if (!adInfomation || !adInfomation->adList || adInfomation->adList->empty()) return std::nullopt;
  float remaining = 100.0f;
  for (auto& row : *adInfomation->adList) {
    // The test for an empty row must come first, as the others dereference it. A skipped row takes
    // nothing from the remaining weight, so an inactive 30 before an active 50 leaves the latter
    // at 50 of 100.
    if (!row || !row->active || row->spot != spot || !row->JudgeLanguage()) continue;
    // Nothing is left to draw from once the weight is used up: no interval to draw in, and the
    // next candidate that asks for a share takes it.
    float r = remaining > 0.0f ? Draw()(remaining) : 0.0f;
    float percent = static_cast<float>(row->percent);
    // With 30, 50 and 20, the first wins on a draw up to 30 of 100. Otherwise the second draws
    // from 70 and wins 50/70 of those cases, half of all draws; the third then draws from 20 and
    // must win. With only 30 and 50, the last 20 % end in nullopt.
    if (r <= percent) return *row;
    remaining -= percent;
  }
  return std::nullopt;
}

// Null is turned into the engine's draw here because Judge calls the source without testing it.
void AdManager::SetDrawSource(DrawSource source) { Draw() = source ? std::move(source) : DrawSource(EngineDraw); }

std::string AdManager::AdvertisingId() {
  const AdvertisingIdReader& reader = Reader();
  // LoadHook catches this exception and skips the post, so a missing reader does not disturb the
  // list fetch.
  if (!reader) throw std::runtime_error("no advertising-id service on this device");
  return reader();
}

void AdManager::SetAdvertisingIdReader(AdvertisingIdReader reader) { Reader() = std::move(reader); }

// The settings in _instance and the stored list are left alone; a test that needs other settings
// must call SetInstance itself.
void AdManager::ResetState() {
  _adView.reset();
  _adStatus = Ad::AdStatus::Loading;
  OnLoaded = nullptr;
  _thread.reset();
  SetDrawSource(nullptr);
  SetAdvertisingIdReader(nullptr);
}

}  // namespace Tarvo::Ad
