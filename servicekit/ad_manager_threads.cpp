// The ad list's two routines on the persistent "Ad Thread" object and the load hook that starts
// them.
#include <exception>
#include <utility>

#include "frame/debug.h"
#include "frame/string_format.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "servicekit/ad_manager.h"
#include "servicekit/reply_limits.h"
#include "servicekit/rest_request.h"
#include "servicekit/secret_mask.h"
#include "servicekit/url.h"

namespace Tarvo::Ad {
namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

// What a routine's request callbacks hand back; shared because the request may outlive the
// routine when the host is destroyed.
template <class T>
struct Outcome {
  bool done = false;
  std::optional<T> reply;
};

bool HasRows(const std::shared_ptr<AdJson>& view) { return view && view->adList && !view->adList->empty(); }

}  // namespace

void AdManager::LoadHook() {
  engine::GameObject* host = engine::GameObject::Create("Ad Thread");
  engine::DontDestroyOnLoad(host);
  _thread = host->AddComponent<AdThread>();
  _thread->StartCoroutine(GetAdListThread(Url::Ad("GetAdList")));

  std::string url = Url::Ad("InsertAdvertisingId");
  std::string advertisingId;
  try {
    advertisingId = AdvertisingId();
  } catch (const std::exception& e) {
    // Without the platform's advertising-id service there is nothing to post this run.
    engine::Log::Error(std::string("AdManager: the advertising id cannot be read: ") + e.what());
    return;
  }
  _thread->StartCoroutine(InsertAdvertisingIdThread(std::move(url), std::move(advertisingId)));
}

void AdManager::Register() { engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene, &AdManager::LoadHook); }

engine::Routine AdManager::GetAdListThread(std::string url) {
  auto outcome = std::make_shared<Outcome<AdJson>>();
  RestRequest::SendWebRequest<AdJson>(
      url, [outcome](const AdJson& reply) { outcome->reply = reply; outcome->done = true; },
      [outcome](RestRequest::WebRequestPtr) { outcome->done = true; }, 0);
  auto ended = [o = outcome.get()] { return o->done; };
  co_await engine::WaitUntil(ended);

  if (outcome->reply) {
    // The list is kept in the store whole: rows and filters past what the spots can use go.
    CapReplyRows(outcome->reply->adList, "GetAdList");
    if (outcome->reply->adList)
      for (auto& row : *outcome->reply->adList)
        if (row && !FitsReplyText(row->language, kMaxReplyTextLength, "GetAdList: a language filter")) row.reset();
    _adView = std::make_shared<AdJson>(std::move(*outcome->reply));
    try {
      std::string text = StringFormat::Serialize(*_adView);
      if (!text.empty()) SetLastData(text);
      Debug::Log("AdManager Url : " + url + "\n" + text);
    } catch (const std::exception& e) {
      // The list is still good for this run; only the copy for later runs is lost.
      engine::Log::Error(std::string("AdManager: the ad list cannot be stored: ") + e.what());
    }
  }
  // Whatever happened above, the status must leave Loading, or every placement waits for ever.
  FinishLoading();
}

std::shared_ptr<AdJson> AdManager::ReadLastData() {
  std::string text = LastData();
  if (text.empty()) return nullptr;
  std::string reason;
  auto stored = StringFormat::TryDeserialize<AdJson>(text, &reason);
  if (!stored) {
    // Only this class writes the key, so text it cannot read is a damaged store: drop it, so
    // the next good list replaces it and no later run trips over it again.
    engine::Log::Error(std::string("AdManager: the stored ad list \"") + LastDataKey + "\" cannot be read (" + reason +
                       "); deleted");
    store::Prefs::DeleteKey(LastDataKey);
    store::Prefs::Save();
    return nullptr;
  }
  return std::make_shared<AdJson>(std::move(*stored));
}

void AdManager::FinishLoading() {
  auto settings = Instance();
  if (!HasRows(_adView) && settings->_useLastData) {
    if (auto stored = ReadLastData()) _adView = std::move(stored);
  }
  if (!HasRows(_adView) && !settings->_useDefaultData.empty()) {
    std::vector<std::optional<AdDto>> rows(settings->_useDefaultData.begin(), settings->_useDefaultData.end());
    _adView = std::make_shared<AdJson>(std::move(rows));
  }
  _adStatus = _adView ? Ad::AdStatus::Loaded : Ad::AdStatus::FailedToLoad;
  if (OnLoaded) {
    try {
      OnLoaded(_adView);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("AdManager: OnLoaded failed: ") + e.what());
    }
  }
}

engine::Routine AdManager::InsertAdvertisingIdThread(std::string url, std::string advertisingId) {
  // The id identifies the device to advertisers: the log shows only its end.
  std::string text = "AdManager Url : " + url + "\nAdManager advertisingId : " + MaskSecret(advertisingId);
  const int posted = store::Prefs::GetInt(InsertAdvertisingIdKey);
  if (advertisingId.empty() || posted == 1) {
    text += "\n" + std::string(InsertAdvertisingIdKey) + " : " + std::to_string(posted);
    Debug::Log(text);
    co_return;
  }
  auto outcome = std::make_shared<Outcome<MessagePackObjectBase>>();
  RestRequest::Dictionary form = {{"advertisingId", advertisingId}};
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      url, form, [outcome](const MessagePackObjectBase& reply) { outcome->reply = reply; outcome->done = true; },
      [outcome](RestRequest::WebRequestPtr) { outcome->done = true; }, 0);
  auto ended = [o = outcome.get()] { return o->done; };
  co_await engine::WaitUntil(ended);
  if (!outcome->reply) co_return;  // posted again at the next start
  store::Prefs::SetInt(InsertAdvertisingIdKey, 1);
  store::Prefs::Save();
  Debug::Log(text + "\nSuccess");
}

}  // namespace Tarvo::Ad
