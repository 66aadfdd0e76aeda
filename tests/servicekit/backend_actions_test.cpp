// Every action the game posts, through the game's own client, with the fields in the order its
// callers send them, against the real back-end: each is accepted and its reply record reads.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "servicekit/records/records.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/servicekit/backend_env.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo::Url;
using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

// Sends the game's requests through its own client to a live back-end and checks that each is
// accepted and decodes into its record. Post and RegisteredId turn the callback style into plain
// return values by stepping the environment until an answer arrives. Tests that need a player
// register one first and pass its identifier in the form fields. The backend member is declared
// after env, so it is destroyed first, while env still exists.
class BackendActionsTest : public ::testing::Test {
 protected:
  // Posts one action; the decoded reply when the client reports a success.
  template <class T>
  std::optional<T> Post(const std::string& url, const RestRequest::Dictionary& form) {
    // Both callbacks write to these locals by reference, so the function waits for one of them
    // before it returns.
    std::optional<T> reply;
    bool failed = false;
    RestRequest::SendWebRequest<T>(
        url, form, [&](const T& r) { reply = r; }, [&](RestRequest::WebRequestPtr) { failed = true; }, 0);
    // Ends on either outcome, so a refused request gives an empty result at once instead of using
    // up the wait.
    EXPECT_TRUE(env.StepUntil([&] { return reply || failed; }));
    return reply;
  }

  // Makes a new player on the back-end and returns the identifier from its reply, or an empty text
  // after a recorded failure if no reply came.
  std::string RegisteredId() {
    std::optional<std::string> id;
    Tarvo::User().Register([&](const Tarvo::UserJson& r) { id = r.user->generateId; }, nullptr);
    EXPECT_TRUE(env.StepUntil([&] { return id.has_value(); }));
    return id.value_or("");
  }

  rest_test::Env env;
  rest_test::BackendEnv backend;
};

TEST_F(BackendActionsTest, ListsTheGameReadsCarryTheirRecords) {
  auto general = Post<Tarvo::GeneralJson>(Url::General("GetGeneralList"), {});
  ASSERT_TRUE(general && general->generalList);
  std::vector<int> ids;
  // An absent row becomes -1, so it shows up in the comparison below instead of being
  // dereferenced.
  for (const auto& row : *general->generalList) ids.push_back(row ? row->id : -1);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6}));

  auto ads = Post<Tarvo::Ad::AdJson>(Url::Ad("GetAdList"), {});
  ASSERT_TRUE(ads && ads->adList);
  EXPECT_FALSE(ads->adList->empty());

  auto campaigns = Post<Tarvo::IncentiveJson>(Url::Incentive("GetIncentiveList"), {});
  ASSERT_TRUE(campaigns && campaigns->incentiveList);
  // The order check below reads two rows, so a shorter list must stop the test here.
  ASSERT_GE(campaigns->incentiveList->size(), 2u);
  EXPECT_GT(campaigns->incentiveList->at(0)->id, campaigns->incentiveList->at(1)->id);  // highest first

  // This request names a player, so one is registered first, unlike the three list requests above,
  // which send no fields.
  auto online = Post<OnlineJson>(Url::Online("GetOnline"), {{"generate_id", RegisteredId()}, {"ver", "1.0.0"}});
  ASSERT_TRUE(online);
  EXPECT_GT(online->serverNo, 0);
  EXPECT_GT(online->friendServerNo, 0);
}

TEST_F(BackendActionsTest, ReportsAreAcceptedWithTheFieldsTheirCallersSend) {
  const std::string id = RegisteredId();
  struct Case {
    const char* name;
    std::string url;
    RestRequest::Dictionary form;
  };
  // The order matters: the account deletion must stay last, because the reports before it use the
  // same identifier. Its field is spelled generateId, while the others use generate_id.
  const std::vector<Case> cases = {
      {"advertising id", Url::Ad("InsertAdvertisingId"), {{"advertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d"}}},
      {"install referrer",
       Url::InstallReferrer("Register"),
       {{"generate_id", id}, {"referrer", "utm_source=ads&utm_medium=cpc"}, {"click", "100"}, {"begin", "200"}}},
      {"feedback", Url::FeedBack("Send"), {{"generate_id", id}, {"type", "0"}, {"comment", "面白い"}, {"app_ver", "1.0.0"}}},
      {"game record",
       Url::History("InsertKifu"),
       {{"generate_id", id}, {"kifu", "Pe2_Pe4 Pe7_Pe5 O-O"}, {"count50", "0 0 0 1"}, {"drop_type", "0"},
        {"handicap", "1"}, {"cpu_level", "-1"}, {"result", "2"}, {"play_time", "95"}, {"play_count", "3"},
        {"play_order", "1"}, {"play_unique", "6"}, {"net_play", "1"}, {"app_ver", "51"}}},
      {"online match", Url::History("InsertHstNetPlay"), {{"generate_id_1", id}, {"generate_id_2", ""}, {"friend", "0"}}},
      {"knight's tour",
       Url::History("InsertHstKnightTour"),
       {{"generate_id", id}, {"stage_no", "6000"}, {"total_move", "9"}, {"move", "9"}, {"matta", "2"},
        {"hint", "1"}, {"result", "1"}, {"play_time", "301"}, {"app_ver", "51"}}},
      {"account deletion", Url::User("DeleteAccount"), {{"generateId", id}}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since every case fails on the same line.
    SCOPED_TRACE(c.name);
    // Only the base record is decoded, as these replies are checked for success and not for
    // content.
    EXPECT_TRUE(Post<MessagePackObjectBase>(c.url, c.form));
  }
  auto& store = backend.server->GetStore();
  // The advertising identifier is sent without a player's identifier, and its row is still there
  // after the deletion.
  EXPECT_EQ(store.Count("advertising_ids"), 1);
  EXPECT_EQ(store.Count("users"), 0);  // the deletion came last and took the user's reports along
}

}  // namespace
