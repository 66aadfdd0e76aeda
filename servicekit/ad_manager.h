// The ad list: which advertisement each placement spot shows. Once per run the list is fetched
// from the back-end's "/Ad/GetAdList"; the last list received is kept in the store
// ("AdManager.LastData") for runs without network, and the settings asset "Ad/AdManager" may
// give rows for when no list can be had at all. Beside the fetch, the device's advertising id is
// posted once per install.
//
//   AdManager::Register();                                  // at start-up, before Boot
//   ...
//   if (AdManager::AdStatus() == AdStatus::Loaded)
//     if (auto row = AdManager::Judge(spot)) UseView(row->type);
//
// Everything here runs on the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "servicekit/ad_status.h"
#include "servicekit/ad_thread.h"
#include "servicekit/records/ad_json.h"

namespace Tarvo::Ad {

class AdManager {
 public:
  static constexpr const char* LastDataKey = "AdManager.LastData";
  static constexpr const char* InsertAdvertisingIdKey = "Tarvo.User.InsertAdvertisingId";
  static constexpr const char* kResourcePath = "Ad/AdManager";

  // Fall back to the stored list when the fetch brings no rows.
  bool _useLastData = true;
  // Rows used when no list with rows could be had.
  std::vector<AdDto> _useDefaultData;

  // The asset, loaded from "Ad/AdManager" on first use and again once it has gone.
  static std::shared_ptr<AdManager> Instance();
  static void SetInstance(std::shared_ptr<AdManager> manager);
  // The asset's text form: "useLastData = true|false" and "row = spot, type, active, percent,
  // language" lines (the language is the rest of the line, commas and all; empty for every
  // language), "#" comments. A malformed line is skipped with an error log.
  static std::shared_ptr<AdManager> Parse(const std::string& text);

  // The list in use: null until the fetch has finished (and after, when none could be had).
  static const std::shared_ptr<AdJson>& AdView();
  static void SetAdView(std::shared_ptr<AdJson> view);
  static Ad::AdStatus AdStatus();
  static void SetAdStatus(Ad::AdStatus status);
  // Run once with the list when the fetch has finished.
  static std::function<void(const std::shared_ptr<AdJson>&)> OnLoaded;

  // The rows of the list in use; null when there is no list or it has no rows.
  static std::vector<std::optional<AdDto>>* AdParameter();
  // The text stored under "AdManager.LastData"; setting it saves the store at once.
  static std::string LastData();
  static void SetLastData(const std::string& text);

  // The row that serves spot this time, drawn by weight among the active rows of the spot that
  // serve the system language; nullopt when none is drawn.
  static std::optional<AdDto> Judge(int32_t spot);
  static std::optional<AdDto> Judge(int32_t spot, AdJson* adInfomation);
  // The draw of Judge: a number in the closed interval [0, max] for max > 0. The engine's random
  // generator unless set; set null to go back to it.
  using DrawSource = std::function<float(float max)>;
  static void SetDrawSource(DrawSource source);

  // The device's advertising id, read through the reader the app sets (the platform's
  // advertising-id service); throws std::runtime_error when none is set or the reader fails.
  using AdvertisingIdReader = std::function<std::string()>;
  static std::string AdvertisingId();
  static void SetAdvertisingIdReader(AdvertisingIdReader reader);

  // After the first scene has loaded: makes the persistent "Ad Thread" object and starts the list
  // fetch and the advertising-id post on it.
  static void LoadHook();
  // Registers LoadHook with the engine's after-first-scene phase.
  static void Register();
  static AdThread* Thread() { return _thread.get(); }

  static engine::Routine GetAdListThread(std::string url);
  static engine::Routine InsertAdvertisingIdThread(std::string url, std::string advertisingId);

  // Back to the state of a fresh process: list Loading and absent, no callback, no host, no
  // reader, the engine's draw (tests).
  static void ResetState();

 private:
  // Steps 3 to 6 of the fetch: the stored list, then the default rows, then the status.
  static void FinishLoading();
  static std::shared_ptr<AdJson> ReadLastData();

  static std::shared_ptr<AdManager> _instance;
  static std::shared_ptr<AdJson> _adView;
  static Ad::AdStatus _adStatus;
  static engine::Ref<AdThread> _thread;
};

}  // namespace Tarvo::Ad
