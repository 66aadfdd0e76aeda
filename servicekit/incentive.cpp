#include "servicekit/incentive.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "frame/debug.h"
#include "frame/local_date_time.h"
#include "platform/store/prefs.h"
#include "servicekit/incentive_controller.h"
#include "servicekit/reply_limits.h"
#include "servicekit/rest_request.h"
#include "servicekit/retention_instant.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

namespace Tarvo {

namespace {

using Tarvo3::Mvc::Core::RestRequest;

// Lowers ASCII letters and drops spaces, so filter and device name compare alike however they were
// typed; other bytes pass unchanged.
std::string Normalise(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') continue;
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) {  // ideographic space
      // The character takes three bytes: two are skipped here and the third by the loop's own
      // step.
      i += 2;
      continue;
    }
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  }
  return out;
}

// The one clock the game reads (tests set it).
int64_t NowUtcSeconds() { return LocalDateTime::UtcNow().ToEpochSeconds(); }

// The row has to be present, since GetKey gives nullopt for an absent one and the result is
// dereferenced unchecked. The same holds for Read, where a counter never stored counts as 0.
void Store(const std::optional<IncentiveDto>& row, const char* name, int value) {
  store::Prefs::SetInt(*Incentive::GetKey(row, name), value);
  store::Prefs::Save();
}

int Read(const std::optional<IncentiveDto>& row, const char* name) {
  return store::Prefs::GetInt(*Incentive::GetKey(row, name), 0);
}

// A bound that cannot be read keeps the row from showing: showing a campaign outside the dates
// its maker meant is worse than missing it.
enum class Bound { Open, Inside, Outside, Unreadable };

Bound CheckBound(const IncentiveDto& row, const std::optional<std::string>& text, bool isStart, int64_t now) {
  if (!text) return Bound::Open;
  auto at = ParseCampaignInstant(*text);
  if (!at) {
    Debug::LogError("Incentive id:" + std::to_string(row.id) + " has an unreadable " + (isStart ? "start" : "end") +
                    " \"" + *text + "\"; the campaign is not shown");
    return Bound::Unreadable;
  }
  // Both bounds are inclusive: a row shows in the very second of its start and of its end.
  return (isStart ? *at > now : *at < now) ? Bound::Outside : Bound::Inside;
}

}  // namespace

std::shared_ptr<Incentive> Incentive::defaultIncentive_;

// Keeps the controller for Last, so an override has to call this one or Last will do nothing.
void IncentiveEventBase::OnJudge(bool, IncentiveController* incentiveController) {
  incentiveController_ = incentiveController;
}

IncentiveController* IncentiveEventBase::GetIncentiveController() const { return incentiveController_.get(); }

void IncentiveEventBase::Last() {
  if (incentiveController_) incentiveController_->Last();
}

// The first piece that contains the device's language decides, and a leading "!" turns the match
// into a refusal. With "Japanese,!English" a Japanese device passes and an English one is refused;
// a French one matches nothing and is refused too, because the filter names a wanted language.
// With "!English" alone the French device passes.
bool JudgeLanguage(const IncentiveDto& row) {
  if (!row.language || row.language->empty()) return true;
  const std::string device = Normalise(SystemLanguageName());
  std::string filter = Normalise(*row.language);
  bool anyPositive = false;
  std::stringstream pieces(filter);
  std::string piece;
  while (std::getline(pieces, piece, ',')) {
    if (piece.empty()) continue;
    const bool negative = piece[0] == '!';
    if (!negative) anyPositive = true;
    if (piece.find(device) != std::string::npos) return !negative;
  }
  return !anyPositive;
}

// Campaign bounds share the stored-instant form of the retention event's first start.
std::optional<int64_t> ParseCampaignInstant(const std::string& text) {
  auto instant = RetentionInstant::Parse(text);
  if (!instant) return std::nullopt;
  return instant->utcSeconds;
}

Incentive::Incentive(SuccessCallback success, FailureCallback failure) {
  GetIncentiveList(std::move(success), std::move(failure));
}

Incentive::Incentive(Rows rows) {
  Sort(rows);
  *list_ = std::move(rows);
}

void Incentive::SetDefaultIncentive(SuccessCallback success, FailureCallback failure) {
  // The new object becomes the default before its reply is in, so until then callers find an
  // absent list.
  defaultIncentive_ = std::make_shared<Incentive>(std::move(success), std::move(failure));
}

void Incentive::Sort(Rows& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // Two absent rows compare as equal, which the sort's strict ordering requires. Ids 3, absent,
    // 7 become 7, 3, absent, and rows with equal ids keep the order of the reply.
    if (!a || !b) return a.has_value() && !b.has_value();  // absent rows last
    return a->id > b->id;
  });
}

void Incentive::GetIncentiveList(SuccessCallback success, FailureCallback failure) {
  auto list = list_;
  auto onReply = [list, success = std::move(success)](const IncentiveJson& reply) {
    if (reply.incentiveList) {
      std::optional<Rows> rows = *reply.incentiveList;
      Sort(*rows);
      // The newest campaigns, each with its stored counters; the rest could only fill the store.
      CapReplyRows(rows, "GetIncentiveList");
      *list = std::move(rows);
    } else {
      list->reset();
    }
    if (success) success(reply);
  };
  auto onFailure = [failure = std::move(failure)](RestRequest::WebRequestPtr) {
    if (failure) failure();
  };
  RestRequest::SendWebRequest<IncentiveJson>(Url::Incentive("GetIncentiveList"), RestRequest::Dictionary{},
                                             std::move(onReply), std::move(onFailure), 0);
}

std::optional<std::string> Incentive::GetKey(const std::optional<IncentiveDto>& row, const std::string& add) {
  if (!row) return std::nullopt;
  // Id 12 at spot 1 with "lastKey" gives _key followed by ",id:12,spot:1.lastKey". Any change to
  // this form loses the counters already stored on devices, and a campaign moved to another spot
  // starts counting afresh.
  std::string key = std::string(_key) + ",id:" + std::to_string(row->id) + ",spot:" + std::to_string(row->spot);
  if (!add.empty()) key += "." + add;
  return key;
}

// The order matters: flag, language and dates come before the counters, so an occasion on which
// the row could not run anyway does not use up its pacing.
bool Incentive::Judge(const std::optional<IncentiveDto>& row) {
  if (!row) return false;
  if (!row->active || !JudgeLanguage(*row)) return false;
  const int64_t now = NowUtcSeconds();
  Bound start = CheckBound(*row, row->start, true, now);
  if (start == Bound::Outside || start == Bound::Unreadable) return false;
  Bound end = CheckBound(*row, row->end, false, now);
  if (end == Bound::Outside || end == Bound::Unreadable) return false;
  // With firstView 2 the first two occasions are only counted, and the third is the first that can
  // show the row.
  const int fv = Read(row, "firstViewKey");
  if (fv < row->firstView) {
    Store(row, "firstViewKey", fv + 1);
    return false;
  }
  if (row->last && Read(row, "lastKey") == 1) return false;
  const int iv = Read(row, "intervalKey");
  const int liv = Read(row, "lastIntervalKey");
  if (row->interval == 0) return true;
  // An interval of -1 shows the row once; -2 is stored as the mark that this has happened.
  if (row->interval == -1) {
    if (iv == -2) return false;
    Store(row, "intervalKey", -2);
    return true;
  }
  // A stored 0 means not shown yet and passes at once. Showing sets both counters to 1, and each
  // refused occasion adds one to the first. With interval 2 the differences run 0, 1, 2, so two
  // occasions are skipped and the next one shows the row.
  if (iv != 0 && iv - liv != row->interval) {
    Store(row, "intervalKey", iv + 1);
    return false;
  }
  // Set without its own save, because the Store that follows saves both values.
  store::Prefs::SetInt(*GetKey(row, "lastIntervalKey"), 1);
  Store(row, "intervalKey", 1);
  return true;
}

bool Incentive::Judge(int spot, std::optional<IncentiveDto>& incentiveDto,
                      std::vector<IIncentiveEvent*> incentiveEventList, IncentiveController* incentiveController) {
  incentiveDto.reset();
  bool verdict = false;
  if (const auto& rows = IncentiveDtoList()) {
    for (const auto& row : *rows) {
      // Every row of the spot and language is judged, so each one's counters move on every
      // occasion, also once a higher id has qualified.
      if (!row || !JudgeLanguage(*row) || row->spot != spot || !Judge(row)) continue;
      // The list runs from the highest id down, so the first row to qualify is the highest.
      if (!verdict) incentiveDto = row;
      verdict = true;
    }
  }
  // The list is this call's own copy, so dropping the nulls leaves the caller's untouched.
  // Listeners hear a false verdict as well, and the chosen row is already in place when they are
  // called.
  std::erase(incentiveEventList, nullptr);
  for (IIncentiveEvent* listener : incentiveEventList) listener->OnJudge(verdict, incentiveController);
  return verdict;
}

bool Incentive::Judge(int spot, std::optional<IncentiveDto>& incentiveDto,
                      const std::vector<engine::Ref<IncentiveEventBase>>& incentiveEventList,
                      IncentiveController* incentiveController) {
  std::vector<IIncentiveEvent*> listeners;
  for (const auto& l : incentiveEventList) listeners.push_back(l.get());
  return Judge(spot, incentiveDto, std::move(listeners), incentiveController);
}

bool Incentive::Judge(int spot, std::optional<IncentiveDto>& incentiveDto) {
  return Judge(spot, incentiveDto, std::vector<IIncentiveEvent*>{}, nullptr);
}

void Incentive::Last(const std::optional<IncentiveDto>& row) {
  // Recorded whatever the row's last flag says; Judge consults it only for rows with that flag
  // set.
  if (row) Store(row, "lastKey", 1);
}

std::string Incentive::ToStringAll() const {
  const auto& rows = IncentiveDtoList();
  if (!rows) return "IncentiveDtoList : null";
  if (rows->empty()) return "IncentiveDtoList.Count : 0";
  auto text = [](const std::optional<std::string>& s) { return s.value_or("null"); };
  auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
  std::string out;
  for (size_t i = 0; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    out += "\n[" + std::to_string(i) + "] ";
    if (!row) {
      out += "{ null },";
      continue;
    }
    auto field = [&out](const char* name, const std::string& value) { out += ",\n\t" + std::string(name) + " : " + value; };
    out += "{\n\tid : " + std::to_string(row->id);
    field("spot", std::to_string(row->spot));
    field("active", flag(row->active));
    field("language", text(row->language));
    field("firstView", std::to_string(row->firstView));
    field("last", flag(row->last));
    field("interval", std::to_string(row->interval));
    field("incentiveType", std::to_string(row->incentiveType));
    field("incentiveVolume", std::to_string(row->incentiveVolume));
    field("title", text(row->title));
    field("message", text(row->message));
    field("textOk", text(row->textOk));
    field("textNg", text(row->textNg));
    field("imageName", text(row->imageName));
    field("url", text(row->url));
    field("appVer", text(row->appVer));
    field("start", text(row->start));
    field("end", text(row->end));
    // Reads the counters without moving them, so printing the list does not affect pacing.
    for (const char* counter : {"firstViewKey", "lastKey", "intervalKey", "lastIntervalKey"})
      field(counter, std::to_string(Read(row, counter)));
    out += ",\n},";
  }
  return out;
}

}  // namespace Tarvo
