// Where the ads stand-in gets its ads: a network decides, for each request, to fill it (with a
// creative), to leave it unfilled, to fail, to answer too late or never; and it presents what it
// filled (a full-screen ad or a banner strip), reporting what the player did with it. The scripted
// network serves tests; a network that serves the game's own house ads plugs in the same way.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/ad_types.h"

namespace sdk {

struct AdRequestInfo {
  long requestId = 0;
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  AdRequest request;
  AdSize bannerSize;  // banners only
};

struct FillAnswer {
  enum class Kind { Fill, NoFill, Error };
  Kind kind = Kind::Fill;
  Creative creative;                            // Fill
  AdErrorCode code = AdErrorCode::NetworkError;  // Error
  std::string message;
  // The answer reaches the app this much later (clock time); past the SDK's load time limit it
  // arrives too late and is dropped.
  double delaySeconds = 0;
};

struct Presentation {
  long id = 0;
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  Creative creative;
  AdPosition position = AdPosition::Bottom;  // banners
  AdSize size;                               // banners
};

// The network's handle to report on a presentation, from any thread. After Closed or
// FailedToOpen the presentation is over and further reports are ignored; a full-screen
// presentation that has not opened cannot close (Closed then counts as FailedToOpen).
class PresentationEvents {
 public:
  struct Handlers {
    std::function<void()> opened, impression, clicked, closed;
    std::function<void(const AdValue&)> paid;
    std::function<void(const Reward&)> rewarded;
    std::function<void(const AdError&)> failedToOpen;
  };
  PresentationEvents(long id, bool fullScreen, Handlers handlers);

  long id() const { return id_; }
  void Opened();
  void Impression();
  void Paid(const AdValue& value);
  void Clicked();
  void Rewarded(const Reward& reward);
  void Closed();
  void FailedToOpen(const AdError& error);
  bool over() const;
  // The SDK cuts a presentation off (ad destroyed, SDK shut down): nothing more is reported.
  void Detach();

 private:
  template <class F>
  void Report(bool ends, bool opens, F&& f);
  long id_;
  bool fullScreen_;
  mutable std::mutex mutex_;
  bool opened_ = false;
  bool over_ = false;
  Handlers handlers_;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::string name() const = 0;
  // Called on the SDK's thread. Call answer once, from any thread, now or later, or never (the
  // SDK's load time limit then ends the load).
  virtual void RequestAd(const AdRequestInfo& request, std::function<void(const FillAnswer&)> answer) = 0;
  // Shows what a fill brought; called on the SDK's thread, so a network that draws in the game's
  // window moves the drawing to the main loop itself. Report through events.
  virtual void Present(const Presentation& presentation, std::shared_ptr<PresentationEvents> events) = 0;
  // A banner was hidden or destroyed, or a full-screen ad cut off: take it off the screen.
  virtual void Dismiss(long presentationId) { (void)presentationId; }
};

}  // namespace sdk
