// Promotion campaigns: the back-end's list of campaign dialogs, each serving one spot of the
// app, judged on the device against its language filter, date window and pacing counters.
//
//   Incentive::SetDefaultIncentive(onReply, nullptr);      // fetch; rows arrive later
//   std::optional<IncentiveDto> chosen;
//   if (Incentive::DefaultIncentive()->Judge(1, chosen)) ShowDialog(*chosen);
//
// Campaign date bounds ("start", "end") are ISO 8601 instants with their UTC offset, to the
// second: "2026-04-01T00:00:00+09:00" or "2026-03-31T15:00:00Z". A bound in any other form
// keeps its row from showing (error log).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "servicekit/records/incentive_json.h"

namespace Tarvo {

class IncentiveController;

class IIncentiveEvent {
 public:
  virtual ~IIncentiveEvent() = default;
  virtual void OnJudge(bool judge, IncentiveController* incentiveController) = 0;
};

class IncentiveEventBase : public engine::Component, public IIncentiveEvent {
 public:
  void OnJudge(bool judge, IncentiveController* incentiveController) override;
  virtual void Last();
  IncentiveController* GetIncentiveController() const;

 private:
  engine::Ref<IncentiveController> incentiveController_;
};

// Whether the row's language filter lets the device's system language in.
bool JudgeLanguage(const IncentiveDto& row);

// Seconds since 1970 UTC of an ISO 8601 instant with its offset; nullopt for any other text.
std::optional<int64_t> ParseCampaignInstant(const std::string& text);

class Incentive {
 public:
  using Rows = std::vector<std::optional<IncentiveDto>>;
  using SuccessCallback = std::function<void(const IncentiveJson&)>;
  using FailureCallback = std::function<void()>;

  static constexpr const char* _key = "Tarvo.Incentive.IncentiveDto.Judge.";

  // Starts the fetch at once; the rows arrive with its reply.
  Incentive(SuccessCallback success, FailureCallback failure);
  // A list with the given rows and no fetch (tests, a list kept from elsewhere).
  explicit Incentive(Rows rows);

  static std::shared_ptr<Incentive> DefaultIncentive() { return defaultIncentive_; }
  static void SetDefaultIncentive(SuccessCallback success, FailureCallback failure);
  static void SetDefaultIncentive(std::shared_ptr<Incentive> incentive) { defaultIncentive_ = std::move(incentive); }

  // Sorted by id, highest first, absent rows last; absent until a good reply.
  const std::optional<Rows>& IncentiveDtoList() const { return *list_; }

  void GetIncentiveList(SuccessCallback success, FailureCallback failure);

  static std::optional<std::string> GetKey(const std::optional<IncentiveDto>& row, const std::string& add);

  bool Judge(int spot, std::optional<IncentiveDto>& incentiveDto,
             const std::vector<engine::Ref<IncentiveEventBase>>& incentiveEventList,
             IncentiveController* incentiveController);
  bool Judge(int spot, std::optional<IncentiveDto>& incentiveDto, std::vector<IIncentiveEvent*> incentiveEventList,
             IncentiveController* incentiveController);
  bool Judge(int spot, std::optional<IncentiveDto>& incentiveDto);
  // The rules of one row; moves its stored counters.
  static bool Judge(const std::optional<IncentiveDto>& row);
  // The player said yes to the row.
  static void Last(const std::optional<IncentiveDto>& row);

  std::string ToStringAll() const;

 private:
  static void Sort(Rows& rows);

  std::shared_ptr<std::optional<Rows>> list_ = std::make_shared<std::optional<Rows>>();
  static std::shared_ptr<Incentive> defaultIncentive_;
};

}  // namespace Tarvo
