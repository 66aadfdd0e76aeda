// The mobile ads stand-in: started with a list of mediation adapters, it loads banner,
// interstitial, rewarded and app-open ads from a pluggable network and reports on its callback
// thread. Every load ends exactly once, loaded or failed, within the load time limit; a unit
// whose load just failed answers "too many requests" for a while without asking the network, so a
// caller that reloads at every frame does not hammer it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_network.h"
#include "platform/sdk/ad_types.h"
#include "platform/sdk/callback_thread.h"

namespace sdk {

class FullScreenAd;

struct AdapterConfig {
  std::string name;
  bool ready = true;
  std::string description;
};

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::NotReady;
  std::string description;
};

struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;  // by adapter name
};

class AdsSdk : public std::enable_shared_from_this<AdsSdk> {
 public:
  struct Options {
    const engine::Clock* clock = nullptr;  // null: the steady clock; must outlive the SDK
    Delivery delivery = Delivery::SdkThread;
    double loadTimeLimit = 10.0;   // clock seconds
    double throttleSeconds = 30.0;
    double initializeDelay = 0.0;
  };
  using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
  using FillDone = std::function<void(std::optional<Creative> creative, std::optional<AdError> error)>;

  static std::shared_ptr<AdsSdk> Create(std::shared_ptr<AdNetwork> network, Options options);
  static std::shared_ptr<AdsSdk> Create(std::shared_ptr<AdNetwork> network) { return Create(std::move(network), Options{}); }
  ~AdsSdk();
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  CallbackThread& callbacks() { return callbacks_; }
  AdNetwork& network() { return *network_; }

  // Starts the adapters; done hears each one's state once they have answered.
  void Initialize(std::vector<AdapterConfig> adapters, std::function<void(const InitializationStatus&)> done);
  bool initialized() const;

  // Physical pixels per density-independent pixel (scriptable; 1 until set).
  float deviceScale() const;
  void SetDeviceScale(float scale);

  void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  void LoadAppOpen(const std::string& unitId, Orientation orientation, const AdRequest& request, FullScreenLoaded done);
  void Load(AdFormat format, const std::string& unitId, const AdRequest& request, FullScreenLoaded done);

  // For the ad objects: one fill request through the time limit and the throttle.
  void RequestFill(AdRequestInfo info, FillDone done);
  long NextPresentationId();
  // A full-screen ad on the screen stays alive though the app let go of it, until it has closed
  // or failed to open, or the SDK shuts down.
  void Retain(long presentationId, std::shared_ptr<void> ad);
  void Release(long presentationId);

  // Requests that reached the network (throttled ones do not).
  long requestsMade() const;
  // Drops every pending callback and joins the callback thread; nothing is reported afterwards.
  void Shutdown();
  bool shutDown() const { return callbacks_.IsShutDown(); }

 private:
  AdsSdk(std::shared_ptr<AdNetwork> network, Options options);
  void NoteOutcome(const std::string& unitKey, bool failed);

  Options options_;
  std::shared_ptr<AdNetwork> network_;
  CallbackThread callbacks_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  float deviceScale_ = 1.0f;
  long requestsMade_ = 0;
  long nextRequestId_ = 0;
  long nextPresentationId_ = 0;
  std::map<std::string, double> failedAt_;
  std::map<long, std::shared_ptr<void>> onScreen_;  // unit key -> clock time of its last failed load
};

}  // namespace sdk
