/*
 * Posts hostile, malformed and oversized forms to the back-end, once for each engine in kEngines,
 * and checks both the answer and what reached the database. A refusal case usually spoils one
 * field of an otherwise valid form, so the error can only come from that field. The tables are
 * then read directly through GetStore or Column, since an error reply alone does not show that
 * nothing was written. The exact counts need tables that start empty.
 */
#include "services/backend/database.h"
#include "services/backend/field_limits.h"
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

class SafetyTest : public BackendEngineTest {
 protected:
  // Adds up seven tables so that one comparison covers them together. A table has to be in this
  // list for a stray row in it to be noticed.
  int64_t TotalRows() {
    int64_t total = 0;
    for (const char* t : {"users", "advertising_ids", "install_referrers", "feedback", "hst_kifu",
                          "hst_net_play", "hst_knight_tour"}) {
      total += GetStore().Count(t);
    }
    return total;
  }
};

// Closes a quoted value and its parenthesis, adds a second statement, and throws in a double quote
// and both kinds of SQL comment. Pasted into a statement's text it would drop users or break the
// syntax; as a bound value it is plain text.
const std::string kInjection = "x'); DROP TABLE users; --\" OR 1=1; /*";

TEST_P(SafetyTest, InjectionInEveryFreeTextFieldIsStoredVerbatim) {
  // Registration's texts.
  Reply reg = Post("User", "Register", {{"language", kInjection}, {"appVer", kInjection}, {"model", kInjection}});
  ASSERT_TRUE(reg.Ok());
  std::string id = *reg.As<Tarvo::UserJson>().user->generateId;
  ASSERT_TRUE(Post("User", "Login", {{"generateId", id}, {"appVer", kInjection}, {"model", kInjection}}).Ok());

  Fields kifu = KifuForm(id, kInjection);
  // Set by position: count50 has to stay the third pair of KifuForm, or the text lands in another
  // field and the count50 check below fails.
  kifu[2].second = kInjection;  // count50
  ASSERT_TRUE(Post("History", "InsertKifu", kifu).Ok());
  ASSERT_TRUE(Post("FeedBack", "Send", {{"generate_id", id}, {"type", "0"}, {"comment", kInjection}, {"app_ver", kInjection}}).Ok());
  ASSERT_TRUE(Post("InstallReferrer", "Register", ReferrerForm(id, kInjection)).Ok());
  ASSERT_TRUE(Post("Ad", "InsertAdvertisingId", {{"advertisingId", kInjection}}).Ok());

  // A one-element vector also proves that the table holds a single row. Joining the columns checks
  // them at once, as a NULL or a changed byte in one of them spoils the whole string.
  EXPECT_EQ(Column("SELECT language || model || app_ver FROM users"),
            std::vector<std::string>{kInjection + kInjection + kInjection});
  EXPECT_EQ(Column("SELECT kifu || count50 FROM hst_kifu"), std::vector<std::string>{kInjection + kInjection});
  EXPECT_EQ(Column("SELECT comment || app_ver FROM feedback"), std::vector<std::string>{kInjection + kInjection});
  EXPECT_EQ(Column("SELECT referrer FROM install_referrers"), std::vector<std::string>{kInjection});
  EXPECT_EQ(Column("SELECT advertising_id FROM advertising_ids"), std::vector<std::string>{kInjection});

  // An id made of SQL finds nobody rather than everybody.
  for (const char* evil : {"' OR '1'='1", "%", "*"}) {
    // A quoting trick, the LIKE wildcard and a glob star: an id pasted into SQL or compared as a
    // pattern could match the one registered user and log in.
    EXPECT_EQ(Post("User", "Login", {{"generateId", evil}, {"appVer", "1"}, {"model", "m"}}).Error(), "unknown user");
    // Deleting an unknown account answers that it is gone; the count below shows nobody went.
    EXPECT_TRUE(Post("User", "DeleteAccount", {{"generateId", evil}}).Ok());
  }
  EXPECT_EQ(GetStore().Count("users"), 1);
  EXPECT_TRUE(Post("General", "GetGeneralList").Ok());
}

TEST_P(SafetyTest, MalformedFormsGetAnErrorAndStoreNothing) {
  std::string id = RegisterUser();
  int64_t before = TotalRows();

  auto without = [](Fields form, const std::string& name) {
    std::erase_if(form, [&](const auto& f) { return f.first == name; });
    return form;
  };
  // Replaces a field that is already there and adds none. A misspelt name would leave the form
  // valid, and the case would then fail for want of an error.
  auto with = [](Fields form, const std::string& name, const std::string& value) {
    for (auto& f : form) {
      if (f.first == name) f.second = value;
    }
    return form;
  };
  // The expected texts pin down which check answers: an absent field is "missing field", an empty
  // user id "no user id", an id nobody has "unknown user". Numbers are read strictly: 99999999999
  // is beyond the 32-bit maximum of 2147483647, and " 1" and "+1" are refused although strtol
  // would take both.
  struct Case {
    std::string service, action;
    Fields form;
    std::string error;
  } cases[] = {
      {"User", "Register", {{"language", "English"}, {"appVer", "1"}}, "missing field: model"},
      {"User", "Login", {{"generateId", ""}, {"appVer", "1"}, {"model", "m"}}, "no user id"},
      {"User", "DeleteAccount", {}, "missing field: generateId"},
      {"History", "InsertKifu", without(KifuForm(id), "result"), "missing field: result"},
      {"History", "InsertKifu", with(KifuForm(id), "play_time", "12s"), "not a number: play_time"},
      {"History", "InsertKifu", with(KifuForm(id), "cpu_level", "99999999999"), "not a number: cpu_level"},
      {"History", "InsertKifu", with(KifuForm(id), "handicap", " 1"), "not a number: handicap"},
      {"History", "InsertKifu", with(KifuForm(id), "handicap", "+1"), "not a number: handicap"},
      {"History", "InsertKifu", with(KifuForm(id), "generate_id", ""), "no user id"},
      {"History", "InsertKifu", with(KifuForm(id), "generate_id", "0123456789abcdef0123456789abcdef"), "unknown user"},
      {"History", "InsertHstKnightTour", with(KnightTourForm(id), "hint", "yes"), "not a number: hint"},
      {"History", "InsertHstNetPlay", with(NetPlayForm(id), "generate_id_2", "nobody"), "unknown user"},
      {"History", "InsertHstNetPlay", without(NetPlayForm(id), "friend"), "missing field: friend"},
      {"FeedBack", "Send", with(FeedbackForm(id), "type", ""), "not a number: type"},
      {"InstallReferrer", "Register", with(ReferrerForm(id), "click", "1.5"), "not a number: click"},
      {"InstallReferrer", "Register", with(ReferrerForm(id), "generate_id", "x"), "unknown user"},
      {"Ad", "InsertAdvertisingId", {{"advertisingId", ""}}, "no advertising id"},
      {"Online", "GetOnline", {{"generate_id", ""}, {"ver", "1"}}, "no user id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.error);
    Reply reply = Post(c.service, c.action, c.form);
    // These refusals come back as 200 with the error in the body, so the status alone does not
    // tell success from failure.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Error(), c.error);
  }
  // Sent raw because form encoding would turn the % into %25, and the broken escape would never
  // reach the decoder.
  EXPECT_EQ(PostRaw("/Android/FeedBack/Send", "generate_id=%zz").Error(), "malformed form encoding");
  EXPECT_EQ(TotalRows(), before);
}

// Every text the back-end stores has a limit: one byte over it is refused by name and nothing is
// written; at the limit it is stored. Register and InsertAdvertisingId need no user, so without
// limits anyone could fill the disk through them.
TEST_P(SafetyTest, EveryStoredTextHasALengthLimit) {
  namespace limits = backend::limits;
  std::string id = RegisterUser();
  auto with = [](Fields form, const std::string& name, const std::string& value) {
    for (auto& f : form) {
      if (f.first == name) f.second = value;
    }
    return form;
  };
  const Fields registration = {{"language", "English"}, {"appVer", "1.0"}, {"model", "Pixel"}};
  const Fields login = {{"generateId", id}, {"appVer", "1.0"}, {"model", "Pixel"}};
  struct Case {
    std::string service, action, table;
    Fields form;
    std::string field;
    size_t limit;
  } cases[] = {
      {"User", "Register", "users", registration, "language", limits::kLanguage},
      {"User", "Register", "users", registration, "appVer", limits::kAppVersion},
      {"User", "Register", "users", registration, "model", limits::kDeviceModel},
      {"User", "Login", "users", login, "appVer", limits::kAppVersion},
      {"User", "Login", "users", login, "model", limits::kDeviceModel},
      {"Ad", "InsertAdvertisingId", "advertising_ids", {{"advertisingId", "x"}}, "advertisingId", limits::kAdvertisingId},
      {"InstallReferrer", "Register", "install_referrers", ReferrerForm(id), "referrer", limits::kReferrer},
      {"FeedBack", "Send", "feedback", FeedbackForm(id), "comment", limits::kFeedbackComment},
      {"FeedBack", "Send", "feedback", FeedbackForm(id), "app_ver", limits::kAppVersion},
      {"History", "InsertKifu", "hst_kifu", KifuForm(id), "kifu", limits::kGameRecord},
      {"History", "InsertKifu", "hst_kifu", KifuForm(id), "count50", limits::kCount50Trail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.field);
    // Counted anew for each case, because an accepted post of an earlier case may have added a row
    // to the same table, as the Register cases do.
    int64_t rows = GetStore().Count(c.table);
    // One byte over the limit, then exactly at it: the pair fixes the boundary, so a check that is
    // off by one either way fails.
    Reply over = Post(c.service, c.action, with(c.form, c.field, std::string(c.limit + 1, 'a')));
    EXPECT_EQ(over.status, 200);
    EXPECT_EQ(over.Error(), "too long: " + c.field);
    EXPECT_EQ(GetStore().Count(c.table), rows);
    // Login writes no row of its own: what it stored shows in the user's row.
    EXPECT_TRUE(Post(c.service, c.action, with(c.form, c.field, std::string(c.limit, 'b'))).Ok());
  }
  // The texts are ASCII, so a length in characters equals one in bytes. A maximum equal to the
  // limit shows that the longest model was stored whole.
  EXPECT_EQ(Column("SELECT max(length(model)) FROM users"), std::vector<std::string>{std::to_string(limits::kDeviceModel)});

  // An id longer than any we issue is refused by name as well, wherever it is posted.
  std::string longId(limits::kUserId + 1, 'f');
  EXPECT_EQ(Post("User", "Login", with(login, "generateId", longId)).Error(), "too long: generateId");
  EXPECT_EQ(Post("History", "InsertKifu", with(KifuForm(id), "generate_id", longId)).Error(), "too long: generate_id");
  EXPECT_EQ(Post("Ad", "InsertHouseAdEvent", {{"creativeId", "1"}, {"kind", "click"}, {"generateId", longId}}).Error(),
            "too long: generateId");
}

TEST_P(SafetyTest, BodiesOverOneMebibyteAreRefused) {
  std::string id = RegisterUser();
  Fields form = FeedbackForm(id, std::string(backend::kMaxBodyBytes + 1, 'a'));
  Reply reply = Post("FeedBack", "Send", form);
  // The refusal may arrive before the client has finished sending; either way nothing lands.
  if (reply.status != -1) {
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.Error(), "request too large");
  }
  EXPECT_EQ(GetStore().Count("feedback"), 0);
  // Just under the limit is fine. No one field may be that long, so a field the action does not
  // read makes up the size.
  Fields padded = FeedbackForm(id);
  // The 200 bytes left over have to hold the other fields with their names and separators. Letters
  // are not percent-encoded, so each padding character costs one byte. A FeedbackForm that outgrew
  // this room would push the body over the limit.
  padded.emplace_back("padding", std::string(backend::kMaxBodyBytes - 200, 'a'));
  Reply under = Post("FeedBack", "Send", padded);
  EXPECT_TRUE(under.Ok()) << under.status << " " << under.body.size();
}

// Without this line none of the TEST_P bodies above would run.
INSTANTIATE_TEST_SUITE_P(Engines, SafetyTest, kEngines, EngineName);

}  // namespace
}  // namespace backend_test
