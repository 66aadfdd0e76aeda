// The retention event: sent once per installation to the analytics SDK when the player comes back
// inside a window after the first measured start, [first + Next, first + Next + Period].
//
//   MeasureLoginRetention();   // once per app start, after the analytics SDK has started
//
// The first start is stored as an instant with its UTC offset (see retention_instant.h) and the
// window is judged on instants, so a change of time zone or daylight-saving time between two
// starts neither opens nor closes it. A stored start that cannot be read is logged and counts as
// none: the next measure starts over from now.
#pragma once

#include <optional>
#include <string>

#include "servicekit/retention_instant.h"

class ContinuousMeasurement {
 public:
  static constexpr const char* FirstTimeSaveKey = ".FirstTime";
  static constexpr const char* IsFinishSaveKey = ".IsFinish";

  // Times in seconds; without a save key the event name prefixes the stored keys.
  ContinuousMeasurement(double next, double period, std::string eventName,
                        std::optional<std::string> saveKey = std::nullopt);
  // Times in hours.
  ContinuousMeasurement(int next, int period, std::string eventName, std::optional<std::string> saveKey = std::nullopt);

  double Next() const { return next_; }
  double Period() const { return period_; }
  const std::string& EventName() const { return eventName_; }
  const std::string& SaveKey() const { return saveKey_; }

  // The stored first start; Earliest() when none is stored or the stored text does not read.
  RetentionInstant FirstTime() const;
  void SetFirstTime(const RetentionInstant& value);
  bool IsFinish() const;
  void SetIsFinish(bool value);

  // Stores the first start when there is none and sends the event when now is inside the window.
  void Measure();
  static bool IsBetween(double input, double start, double end) { return start <= input && input <= end; }
  // Forgets the first start and the finished flag.
  void Delete();

 private:
  // The stored first start, nullopt when none is stored or the text does not read (logged).
  std::optional<RetentionInstant> StoredFirstTime() const;
  std::string FirstTimeKey() const { return saveKey_ + FirstTimeSaveKey; }
  std::string IsFinishKey() const { return saveKey_ + IsFinishSaveKey; }

  double next_;
  double period_;
  std::string eventName_;
  std::string saveKey_;
};

// The start-up's retention event, "Login_8_24": once, on the first start between 8 and 32 hours
// after the first measured one.
inline constexpr const char* kLoginRetentionEventName = "Login_8_24";
ContinuousMeasurement LoginRetention();
// Measures it: the one call the start-up makes for the retention event, after the analytics start.
void MeasureLoginRetention();
