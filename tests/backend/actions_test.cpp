#include <algorithm>

#include "services/backend/database.h"
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

class ActionsTest : public BackendEngineTest {};

TEST_P(ActionsTest, RegisterIssuesLongRandomIdsAndLoginFindsTheUser) {
  Reply reg = Post("User", "Register", {{"language", "Japanese"}, {"appVer", "1.2"}, {"model", "SO-41"}});
  ASSERT_TRUE(reg.Ok());
  auto user = reg.As<Tarvo::UserJson>();
  ASSERT_TRUE(user.user && user.user->generateId && user.user->publicId);
  const std::string id = *user.user->generateId;
  EXPECT_EQ(id.size(), 32u);  // 128 bits in hex
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(c); }));
  EXPECT_EQ(user.loginBonus, 1);
  EXPECT_NE(RegisterUser(), id);

  Reply login = Post("User", "Login", {{"generateId", id}, {"appVer", "1.3"}, {"model", "SO-41"}});
  ASSERT_TRUE(login.Ok());
  auto again = login.As<Tarvo::UserJson>();
  EXPECT_EQ(again.user->generateId, id);
  EXPECT_EQ(again.user->publicId, user.user->publicId);
  // The bonus is once a day and registering already counted as today's login.
  EXPECT_EQ(again.loginBonus, 0);
}

TEST_P(ActionsTest, DeleteAccountRemovesTheUserAndWhatTheirIdLinks) {
  std::string id = RegisterUser();
  std::string other = RegisterUser();
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id)).Ok());
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(other)).Ok());
  ASSERT_TRUE(Post("FeedBack", "Send", FeedbackForm(id)).Ok());

  ASSERT_TRUE(Post("User", "DeleteAccount", {{"generateId", id}}).Ok());
  EXPECT_EQ(GetStore().Count("users"), 1);
  EXPECT_EQ(GetStore().Count("hst_kifu"), 1);
  EXPECT_EQ(GetStore().Count("feedback"), 0);

  Reply login = Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}});
  EXPECT_EQ(login.Error(), "unknown user");
  // Asking again (the first reply was lost) answers that the account is gone.
  EXPECT_TRUE(Post("User", "DeleteAccount", {{"generateId", id}}).Ok());
  EXPECT_TRUE(Post("User", "DeleteAccount", {{"generateId", "0123456789abcdef0123456789abcdef"}}).Ok());
  EXPECT_EQ(Post("User", "DeleteAccount", {{"generateId", ""}}).Error(), "no user id");
  EXPECT_EQ(GetStore().Count("users"), 1);
}

TEST_P(ActionsTest, SettingsRowsTheGameReliesOnAreSeeded) {
  Reply reply = Post("General", "GetGeneralList");
  ASSERT_TRUE(reply.Ok());
  auto list = reply.As<Tarvo::GeneralJson>().generalList;
  ASSERT_TRUE(list);
  std::vector<int> ids;
  for (const auto& row : *list) ids.push_back(row->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6}));
  const auto& rating = *(*list)[1];
  EXPECT_EQ(rating.int1, 3);
  EXPECT_TRUE(rating.string1 && !rating.string1->empty());
  const auto& view = *(*list)[3];
  EXPECT_LT(view.int3, 52);  // online play is offered to the current app
}

TEST_P(ActionsTest, AdCampaignAndOnlineListsAreServed) {
  auto ads = Post("Ad", "GetAdList").As<Tarvo::Ad::AdJson>();
  ASSERT_TRUE(ads.Succeeded() && ads.adList);
  EXPECT_GE(ads.adList->size(), 1u);
  for (const auto& row : *ads.adList) {
    EXPECT_TRUE(row->active);
    EXPECT_EQ(row->percent, 100);
  }

  auto campaigns = Post("Incentive", "GetIncentiveList").As<Tarvo::IncentiveJson>();
  ASSERT_TRUE(campaigns.Succeeded() && campaigns.incentiveList);
  ASSERT_FALSE(campaigns.incentiveList->empty());
  const auto& first = *campaigns.incentiveList->front();
  EXPECT_TRUE(first.title && first.url);
  EXPECT_FALSE(first.start.has_value());  // no date window

  std::string id = RegisterUser();
  auto online = Post("Online", "GetOnline", {{"generate_id", id}, {"ver", "1.0"}}).As<OnlineJson>();
  EXPECT_TRUE(online.Succeeded());
  EXPECT_EQ(online.serverNo, 1);
  EXPECT_EQ(online.friendServerNo, 1);
}

// Every reporting action answers with an empty error and leaves exactly one row.
TEST_P(ActionsTest, ReportsAreStored) {
  std::string id = RegisterUser();
  struct Case {
    std::string service, action, table;
    Fields form;
  } cases[] = {
      {"Ad", "InsertAdvertisingId", "advertising_ids", {{"advertisingId", "38400000-8cf0-11bd-b23e-10b96e40000d"}}},
      {"InstallReferrer", "Register", "install_referrers", ReferrerForm(id)},
      {"FeedBack", "Send", "feedback", FeedbackForm(id)},
      {"History", "InsertKifu", "hst_kifu", KifuForm(id)},
      {"History", "InsertHstNetPlay", "hst_net_play", NetPlayForm(id)},
      {"History", "InsertHstKnightTour", "hst_knight_tour", KnightTourForm(id)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Reply reply = Post(c.service, c.action, c.form);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.Ok()) << reply.Error().value_or("");
    EXPECT_EQ(GetStore().Count(c.table), 1);
  }
  // The same advertising id again is accepted without a second row.
  EXPECT_TRUE(Post("Ad", "InsertAdvertisingId", cases[0].form).Ok());
  EXPECT_EQ(GetStore().Count("advertising_ids"), 1);
}

// A long game's record is far larger than the small forms most services expect.
TEST_P(ActionsTest, LongGameRecordsAreStoredWhole) {
  std::string id = RegisterUser();
  std::string kifu;
  while (kifu.size() < 40000) kifu += "Pe2_Pe4 Ng8_Nf6 Qd1_Qh5_Pf7 ";
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id, kifu)).Ok());
  EXPECT_EQ(Column("SELECT kifu FROM hst_kifu"), std::vector<std::string>{kifu});
}

TEST_P(ActionsTest, RequestLogNamesPathAndStatusButNoIdsOrBodies) {
  std::string id = RegisterUser();
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id, "secret-move-text")).Ok());
  // Each request's line is written by its own worker once its reply is out, so the two lines may
  // come in either order.
  auto lines = LogLinesOnceContaining("POST /Android/History/InsertKifu 200");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("POST /Android/History/InsertKifu 200") != std::string::npos;
  }));
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(id), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-move-text"), std::string::npos) << line;
  }
}

TEST_P(ActionsTest, UnknownPathsAndDoubledSlashes) {
  EXPECT_EQ(PostRaw("/Android/User/Nope", "").status, 404);
  EXPECT_EQ(PostRaw("/Android/User/Nope", "").Error(), "unknown action");
  // Base addresses joined to service paths by hand may carry a doubled slash.
  EXPECT_TRUE(PostRaw("/Android//General//GetGeneralList", "").Ok());
}

INSTANTIATE_TEST_SUITE_P(Engines, ActionsTest, kEngines, EngineName);

}  // namespace
}  // namespace backend_test
