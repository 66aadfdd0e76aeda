// The install referrer: asked once from the store's plug-in (through the Android bridge), kept in
// the key-value store and reported to the back-end with the user id.
//
//   Tarvo::InstallReferrer::Initialize(reply.user->generateId);   // the first registration's success
//
// The plug-in answers later, once, with the referrer, the click time and the install begin time
// joined by ","; a "," inside the referrer arrives escaped as "%2C". An answer that does not read
// (fewer than three parts, a time that is not a decimal integer) is logged and stops where it
// failed: what was stored before stays, nothing is posted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "servicekit/install_referrer_query.h"

namespace Tarvo {

class InstallReferrer {
 public:
  static constexpr const char* IsRegisteredKey = "nH7yiCTsE5WzvdWGNff2UxFydZKwSvUH";
  static constexpr const char* ReferrerKey = "iPBEs5bbE7pqDZwhw4wDH2WpyVn2tzZT";
  static constexpr const char* ClickKey = "H22WCdCpXHHTq9y8iqYv6RyyYwtVYqjp";
  static constexpr const char* BeginKey = "fWufWGvjkfQmqc3XRWytbms3PxzBm9GY";
  static constexpr const char* QueryKey = "z6KMJqLMr8fECuZHMFux2TqATnjC6aHP";

  // The receiver objects are named this followed by a new GUID.
  static constexpr const char* ReceiverNamePrefix = "InstallReferrerReceiver_";

  using RawResult = std::function<void(const std::string& answer)>;
  using Result = std::function<void(const std::optional<std::string>& referrer, std::int64_t click,
                                    std::int64_t begin, const std::optional<NameValueCollection>& query)>;

  // Asks the plug-in and reports its answer with the user id. Nothing happens without an id.
  static void Initialize(const std::optional<std::string>& generate_id);

  // Asks the plug-in; on its answer stores referrer, times and query, then calls result with the
  // four values as read back from the store.
  static void GetReferrer(Result result);
  // The plug-in call alone: result gets the answer text as it came.
  static void GetReferrer(RawResult result);

  // Posts the referrer to the back-end; on success records IsRegistered.
  static void Register(const std::optional<std::string>& generate_id, const std::string& referrer, std::int64_t click,
                       std::int64_t begin);

  static NameValueCollection ParseQueryString(const std::string& s) { return Tarvo::ParseQueryString(s); }

  // Each write stores at once; the store saves on its own (pause, quit) or with the next save.
  static bool IsRegistered();
  static void SetIsRegistered(bool value);
  // Absent when never stored.
  static std::optional<std::string> Referrer();
  static void SetReferrer(const std::string& value);
  // 0 when never stored or empty.
  static std::int64_t Click();
  static void SetClick(std::int64_t value);
  static std::int64_t Begin();
  static void SetBegin(std::int64_t value);
  // None when never stored or empty; setting none stores the empty text.
  static std::optional<NameValueCollection> Query();
  static void SetQuery(const std::optional<NameValueCollection>& value);

  // The answer's handling: stores what reads and stops (with a log line) at the first part that
  // does not. True when the whole answer was read and stored.
  static bool StoreAnswer(const std::string& answer);
};

}  // namespace Tarvo
