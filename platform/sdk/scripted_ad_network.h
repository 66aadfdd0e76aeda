// The ad network of tests: each load takes the next scripted step for its format (fill, no fill,
// network error, an answer that comes too late, no answer at all, or a fill that then fails to
// open); shows either run through by themselves or wait for the test to click, reward and close.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_network.h"

namespace sdk {

class ScriptedAdNetwork final : public AdNetwork {
 public:
  enum class Outcome { Fill, NoFill, NetworkError, TimeOut, Hang, FailToOpen };
  struct Step {
    Outcome outcome = Outcome::Fill;
    double delaySeconds = 0;  // TimeOut with 0 answers an hour late
    Creative creative;        // Fill and FailToOpen; an id is made up when empty
  };
  // Auto: a show opens, records an impression and a payment, grants a rewarded ad's reward and
  // closes at once. Manual: it opens, records the impression and payment, then waits for Click,
  // GrantReward and Close.
  enum class ShowMode { Auto, Manual };

  static const char* OutcomeName(Outcome outcome);

  std::string name() const override { return "scripted"; }
  void RequestAd(const AdRequestInfo& request, std::function<void(const FillAnswer&)> answer) override;
  void Present(const Presentation& presentation, std::shared_ptr<PresentationEvents> events) override;
  void Dismiss(long presentationId) override;

  // The next loads of a format take these steps in order; then the default step.
  void Queue(AdFormat format, Step step);
  void Queue(AdFormat format, Outcome outcome, double delaySeconds = 0);
  void SetDefault(AdFormat format, Step step);
  void SetShowMode(ShowMode mode);
  void SetReward(Reward reward);
  void SetPaid(AdValue value);

  // What reached the network.
  std::vector<AdRequestInfo> requests() const;
  std::vector<Presentation> presented() const;
  std::vector<long> dismissed() const;
  // Presentations still on the screen (not closed, failed or dismissed).
  std::vector<long> onScreen() const;

  // Manual shows; the latest presentation when id is 0. False when it is not on the screen.
  bool Click(long id = 0);
  bool GrantReward(long id = 0);
  bool Close(long id = 0);

 private:
  std::shared_ptr<PresentationEvents> Find(long id) const;

  mutable std::mutex mutex_;
  std::map<AdFormat, std::deque<Step>> queued_;
  std::map<AdFormat, Step> defaults_;
  ShowMode showMode_ = ShowMode::Auto;
  Reward reward_{"coin", 1};
  AdValue paid_{1000, "USD"};
  long nextCreative_ = 0;
  std::vector<AdRequestInfo> requests_;
  std::vector<Presentation> presented_;
  std::vector<long> dismissed_;
  std::map<long, std::shared_ptr<PresentationEvents>> live_;
  std::map<long, AdFormat> formats_;
  // Hung requests keep their answer so the stand-in never learns the request ended.
  std::vector<std::function<void(const FillAnswer&)>> hung_;
};

}  // namespace sdk
