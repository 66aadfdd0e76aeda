/*
 * Decides at each app start whether a one-time analytics event is due, from two stored values: the
 * first measured start and a finished flag. Measure drives it all: it stores the first start when
 * there is none, compares now with the window, sends the event and then sets the flag. The objects
 * hold only settings, so separate ones with the same save key share one measurement.
 */
#include "servicekit/retention_event.h"

#include <memory>
#include <utility>

#include "platform/engine/log.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"

ContinuousMeasurement::ContinuousMeasurement(double next, double period, std::string eventName,
                                             std::optional<std::string> saveKey)
    : next_(next), period_(period), eventName_(std::move(eventName)) {
  // Reads the member, because the eventName parameter has already been moved from. A save key that
  // is present but empty is kept as it is.
  saveKey_ = saveKey ? std::move(*saveKey) : eventName_;
}

// Integer arguments pick this overload: (8, 24) means 28800 and 86400 seconds, while (8.0, 24.0)
// would mean seconds. Mixing an int with a double is ambiguous and does not compile.
ContinuousMeasurement::ContinuousMeasurement(int next, int period, std::string eventName,
                                             std::optional<std::string> saveKey)
    : ContinuousMeasurement(next * 3600.0, period * 3600.0, std::move(eventName), std::move(saveKey)) {}

std::optional<RetentionInstant> ContinuousMeasurement::StoredFirstTime() const {
  const std::string key = FirstTimeKey();
  if (!store::Prefs::HasKey(key)) return std::nullopt;
  const std::string text = store::Prefs::GetString(key);
  auto instant = RetentionInstant::Parse(text);
  if (!instant) {
    engine::Log::Error("ContinuousMeasurement: the stored first start \"" + text + "\" of " + key +
                       " does not read as a date and time with its UTC offset; it counts as none");
  }
  return instant;
}

RetentionInstant ContinuousMeasurement::FirstTime() const {
  return StoredFirstTime().value_or(RetentionInstant::Earliest());
}

void ContinuousMeasurement::SetFirstTime(const RetentionInstant& value) {
  store::Prefs::SetString(FirstTimeKey(), value.ToText());
  // Saved at once, so the start of the window does not depend on a later save.
  store::Prefs::Save();
}

bool ContinuousMeasurement::IsFinish() const { return store::Prefs::GetInt(IsFinishKey(), 0) == 1; }

void ContinuousMeasurement::SetIsFinish(bool value) {
  store::Prefs::SetInt(IsFinishKey(), value ? 1 : 0);
  store::Prefs::Save();
}

void ContinuousMeasurement::Measure() {
  if (IsFinish()) return;
  const RetentionInstant now = RetentionInstant::Now();
  std::optional<RetentionInstant> first = StoredFirstTime();
  if (!first) {
    SetFirstTime(now);
    // With a positive next_, now lies before the window, so the start that stores the first time
    // sends nothing.
    first = now;
  }
  // For 8 and 24 hours and a first start at second 1000000, the window runs from 1028800 to
  // 1115200, both ends included. Past the end the flag stays unset, and later calls return at the
  // check below.
  const double start = static_cast<double>(first->utcSeconds) + next_;
  const double end = start + period_;
  if (!IsBetween(static_cast<double>(now.utcSeconds), start, end)) return;
  std::shared_ptr<sdk::Analytics> analytics = sdk::SdkServices::Installed().analytics;
  // Finished only once the event has gone out: without the SDK a later start inside the window
  // may still send it.
  if (!analytics) {
    engine::Log::Error("ContinuousMeasurement: no analytics SDK is installed; " + eventName_ + " is not sent");
    return;
  }
  analytics->LogEvent(eventName_);
  SetIsFinish(true);
}

// With both keys gone, the next Measure stores a new first start and the event can be sent again.
void ContinuousMeasurement::Delete() {
  store::Prefs::DeleteKey(FirstTimeKey());
  store::Prefs::DeleteKey(IsFinishKey());
  store::Prefs::Save();
}

ContinuousMeasurement LoginRetention() { return ContinuousMeasurement(8, 24, kLoginRetentionEventName); }

void MeasureLoginRetention() { LoginRetention().Measure(); }
