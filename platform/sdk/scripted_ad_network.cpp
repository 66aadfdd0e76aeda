/*
 * Answers ad loads from a script and plays the shows that follow. RequestAd turns a queued or
 * default step into a FillAnswer; Present sends the show's reports and, in Auto mode, also ends
 * full-screen ads. In Manual mode Click, GrantReward and Close look up the live presentation
 * through Find and send the rest. mutex_ guards the script and the records, and is released before
 * an answer or report goes out, because the receiver may call back into this object.
 */
#include "platform/sdk/scripted_ad_network.h"

#include <utility>

namespace sdk {

namespace {
// Travels in the creative's extras from RequestAd to Present, where its presence counts, not its
// value.
constexpr const char* kFailToOpen = "scripted.fail_to_open";
}

const char* ScriptedAdNetwork::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Fill: return "Fill";
    case Outcome::NoFill: return "NoFill";
    case Outcome::NetworkError: return "NetworkError";
    case Outcome::TimeOut: return "TimeOut";
    case Outcome::Hang: return "Hang";
    case Outcome::FailToOpen: return "FailToOpen";
  }
  return "?";
}

void ScriptedAdNetwork::Queue(AdFormat format, Step step) {
  std::lock_guard lock(mutex_);
  queued_[format].push_back(std::move(step));
}

void ScriptedAdNetwork::Queue(AdFormat format, Outcome outcome, double delaySeconds) {
  Step s;
  s.outcome = outcome;
  s.delaySeconds = delaySeconds;
  Queue(format, std::move(s));
}

void ScriptedAdNetwork::SetDefault(AdFormat format, Step step) {
  std::lock_guard lock(mutex_);
  defaults_[format] = std::move(step);
}

void ScriptedAdNetwork::SetShowMode(ShowMode mode) {
  std::lock_guard lock(mutex_);
  showMode_ = mode;
}

void ScriptedAdNetwork::SetReward(Reward reward) {
  std::lock_guard lock(mutex_);
  reward_ = std::move(reward);
}

void ScriptedAdNetwork::SetPaid(AdValue value) {
  std::lock_guard lock(mutex_);
  paid_ = std::move(value);
}

void ScriptedAdNetwork::RequestAd(const AdRequestInfo& request, std::function<void(const FillAnswer&)> answer) {
  Step step;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    auto& q = queued_[request.format];
    if (!q.empty()) {
      step = std::move(q.front());
      q.pop_front();
    } else if (auto d = defaults_.find(request.format); d != defaults_.end()) {
      // Copied, not used up, so the default answers any number of loads. With no default set, step
      // keeps its initial values: a fill without delay.
      step = d->second;
    }
    // Only this copy gets the made-up id, so loads that share a default step get scripted-1,
    // scripted-2 and so on. The counter advances for steps that bring no ad, too.
    if (step.creative.id.empty()) step.creative.id = "scripted-" + std::to_string(++nextCreative_);
    if (step.outcome == Outcome::Hang) {
      hung_.push_back(std::move(answer));
      return;
    }
  }
  FillAnswer a;
  a.delaySeconds = step.delaySeconds;
  switch (step.outcome) {
    case Outcome::Fill:
      a.creative = step.creative;
      break;
    case Outcome::FailToOpen:
      a.creative = step.creative;
      a.creative.extras[kFailToOpen] = "1";
      break;
    case Outcome::NoFill:
      a.kind = FillAnswer::Kind::NoFill;
      break;
    case Outcome::NetworkError:
      a.kind = FillAnswer::Kind::Error;
      a.code = AdErrorCode::NetworkError;
      a.message = "scripted network error";
      break;
    case Outcome::TimeOut:
      // A fill that arrives after the SDK has given up on it.
      a.creative = step.creative;
      // A positive delay is kept, so it must itself be longer than the SDK waits.
      if (a.delaySeconds <= 0) a.delaySeconds = 3600;
      break;
    case Outcome::Hang:
      break;
  }
  // Called at once even for a delayed answer: nothing here waits, the delay is only passed along
  // in a.
  answer(a);
}

void ScriptedAdNetwork::Present(const Presentation& presentation, std::shared_ptr<PresentationEvents> events) {
  ShowMode mode;
  Reward reward;
  AdValue paid;
  {
    // Recorded before the first report, so a handler can already find this presentation. Mode,
    // reward and payment are copied, so a setter called during the reports affects later shows
    // only.
    std::lock_guard lock(mutex_);
    presented_.push_back(presentation);
    live_[presentation.id] = events;
    formats_[presentation.id] = presentation.format;
    mode = showMode_;
    reward = reward_;
    paid = paid_;
  }
  bool fullScreen = presentation.format != AdFormat::Banner;
  if (presentation.creative.extras.count(kFailToOpen)) {
    events->FailedToOpen(AdError{AdErrorCode::PresentationFailed, "scripted failure to open"});
  } else {
    // A banner is not opened or closed here: it reports its impression and payment in either mode
    // and stays up.
    if (fullScreen) events->Opened();
    events->Impression();
    events->Paid(paid);
    if (fullScreen && mode == ShowMode::Auto) {
      if (presentation.format == AdFormat::Rewarded) events->Rewarded(reward);
      events->Closed();
    }
  }
  // True after an automatic close or a failure to open, and also if the events were detached while
  // the reports ran.
  if (events->over()) {
    std::lock_guard lock(mutex_);
    live_.erase(presentation.id);
  }
}

void ScriptedAdNetwork::Dismiss(long presentationId) {
  std::lock_guard lock(mutex_);
  // The id is recorded even if the presentation has already ended. No closed report is sent.
  dismissed_.push_back(presentationId);
  live_.erase(presentationId);
}

std::vector<AdRequestInfo> ScriptedAdNetwork::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<Presentation> ScriptedAdNetwork::presented() const {
  std::lock_guard lock(mutex_);
  return presented_;
}

std::vector<long> ScriptedAdNetwork::dismissed() const {
  std::lock_guard lock(mutex_);
  return dismissed_;
}

std::vector<long> ScriptedAdNetwork::onScreen() const {
  std::lock_guard lock(mutex_);
  std::vector<long> ids;
  // An entry can outlast its show: FullScreenAd::Destroy detaches the events first, and its
  // Dismiss arrives later through the queue.
  for (const auto& [id, events] : live_)
    if (!events->over()) ids.push_back(id);
  return ids;
}

// The shared pointer lets the caller report after the lock is released, even if Dismiss erases the
// entry meanwhile. Id 0 means the last one presented, ended or not: with 4 still up and 5 closed,
// it gives null, not 4.
std::shared_ptr<PresentationEvents> ScriptedAdNetwork::Find(long id) const {
  std::lock_guard lock(mutex_);
  if (id == 0) {
    if (presented_.empty()) return nullptr;
    id = presented_.back().id;
  }
  auto it = live_.find(id);
  if (it == live_.end() || it->second->over()) return nullptr;
  return it->second;
}

bool ScriptedAdNetwork::Click(long id) {
  auto e = Find(id);
  if (!e) return false;
  e->Clicked();
  return true;
}

bool ScriptedAdNetwork::GrantReward(long id) {
  auto e = Find(id);
  if (!e) return false;
  Reward r;
  {
    // Read at the time of the grant, so a SetReward made after Present counts. The format is not
    // checked here; FullScreenAd drops rewards for other formats.
    std::lock_guard lock(mutex_);
    r = reward_;
  }
  e->Rewarded(r);
  return true;
}

bool ScriptedAdNetwork::Close(long id) {
  auto e = Find(id);
  if (!e) return false;
  e->Closed();
  std::lock_guard lock(mutex_);
  // Uses the id from the events, since the argument may be 0.
  live_.erase(e->id());
  return true;
}

}  // namespace sdk
