// The install referrer on the device: the ask through the Android bridge, the receiver object,
// and what each kind of answer leaves in the store.
#include "servicekit/install_referrer.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/send_message.h"
#include "platform/sdk/android_bridge.h"
#include "platform/sdk/android_plugins.h"
#include "platform/store/prefs.h"
#include "servicekit/install_referrer_receiver.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using Tarvo::InstallReferrer;
using Tarvo::NameValueCollection;

// What the callback delivered. The times start at -1 so that a callback that never ran cannot be
// mistaken for one that delivered zero.
struct Received {
  int calls = 0;
  std::optional<std::string> referrer;
  std::int64_t click = -1;
  std::int64_t begin = -1;
  std::optional<NameValueCollection> query;
};

class InstallReferrerTest : public ::testing::Test {
 protected:
  // The scene has to be registered before the harness boots into it by name. The store and the
  // bridge are shared by the whole process, so both are emptied here and again in the destructor.
  InstallReferrerTest() {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    h.Boot("Empty");
    Debug::SetIsDebugBuild(true);
    store::Prefs::DeleteAll();
    Bridge().Clear();
  }
  ~InstallReferrerTest() override {
    Bridge().Clear();
    store::Prefs::DeleteAll();
  }

  static sdk::AndroidBridge& Bridge() { return sdk::AndroidBridge::Instance(); }
  static int Receivers() { return static_cast<int>(engine::FindObjectsOfType<InstallReferrerReceiver>(true).size()); }

  // Asks with the four-value result and lets the plug-in's answer arrive.
  Received Ask() {
    Received got;
    // Naming the Result type picks the overload that takes the parsed answer; RawResult picks the
    // one that gets the text unsplit. The callback writes to a local, so the answer has to arrive
    // within the steps below.
    InstallReferrer::GetReferrer(InstallReferrer::Result(
        [&got](const std::optional<std::string>& referrer, std::int64_t click, std::int64_t begin,
               const std::optional<NameValueCollection>& query) {
          // The count goes up first and is then copied into the new value, because the assignment
          // replaces the whole struct. A second call would therefore show as 2 and not be hidden.
          ++got.calls;
          got = {got.calls, referrer, click, begin, query};
        }));
    h.Step(2);
    return got;
  }

  // Tells a key that was never written (nullopt) from one that holds an empty text. The answer
  // table below depends on that difference.
  static std::optional<std::string> Stored(const char* key) {
    if (!store::Prefs::HasKey(key)) return std::nullopt;
    return store::Prefs::GetString(key);
  }

  test_support::Harness h;
  test_support::LogCapture log;
};

TEST_F(InstallReferrerTest, ACampaignAnswerIsStoredAndHandedOnAndTheReceiverGoes) {
  sdk::InstallInstallReferrerPlugin(Bridge(), {"utm_source=ads&utm_medium=cpc", 100, 200});
  Received got = Ask();
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(got.referrer, "utm_source=ads&utm_medium=cpc");
  EXPECT_EQ(got.click, 100);
  EXPECT_EQ(got.begin, 200);
  ASSERT_TRUE(got.query);
  EXPECT_EQ(got.query->ToQueryText(), "utm_source=ads&utm_medium=cpc");
  EXPECT_EQ(Stored(InstallReferrer::ReferrerKey), "utm_source=ads&utm_medium=cpc");
  // The times are stored as text, not as integers of the store, so they are compared as strings.
  EXPECT_EQ(Stored(InstallReferrer::ClickKey), "100");
  EXPECT_EQ(Stored(InstallReferrer::BeginKey), "200");
  EXPECT_EQ(Stored(InstallReferrer::QueryKey), "utm_source=ads&utm_medium=cpc");
  EXPECT_EQ(Receivers(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(InstallReferrerTest, EachAskHasItsOwnReceiverNamedWithAGuid) {
  std::vector<std::string> names;
  // This plug-in notes its arguments and never answers, so both receivers are still waiting when
  // they are looked up. The first argument is the name of the object to answer, the second the
  // method to call on it.
  Bridge().RegisterStaticMethod(sdk::kInstallReferrerClass, sdk::kGetReferrer,
                                [&names](const std::vector<sdk::JavaValue>& args) -> sdk::JavaValue {
                                  names.push_back(std::get<std::string>(args.at(0)));
                                  EXPECT_EQ(std::get<std::string>(args.at(1)), "OnReceive");
                                  return std::monostate{};
                                });
  // A null callback is accepted: the ask still goes out and its receiver is still created.
  InstallReferrer::GetReferrer(InstallReferrer::RawResult(nullptr));
  InstallReferrer::GetReferrer(InstallReferrer::RawResult(nullptr));
  ASSERT_EQ(names.size(), 2u);
  const std::regex form("InstallReferrerReceiver_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  for (const auto& name : names) {
    EXPECT_TRUE(std::regex_match(name, form)) << name;
    EXPECT_NE(engine::GameObject::Find(name), nullptr) << "waits for its answer";
  }
  // Answers are addressed by object name, so two asks under one name could not be told apart.
  EXPECT_NE(names[0], names[1]);
}

TEST_F(InstallReferrerTest, TheReceiverOutlivesASceneLoadAndTakesTheFirstAnswerOnly) {
  std::string name;
  Bridge().RegisterStaticMethod(sdk::kInstallReferrerClass, sdk::kGetReferrer,
                                [&name](const std::vector<sdk::JavaValue>& args) -> sdk::JavaValue {
                                  name = std::get<std::string>(args.at(0));
                                  return std::monostate{};
                                });
  std::vector<std::string> answers;
  InstallReferrer::GetReferrer(InstallReferrer::RawResult([&answers](const std::string& a) { answers.push_back(a); }));
  // Loading a scene normally destroys the objects of the previous one. The answer may come after
  // such a load, so the receiver has to survive it.
  ASSERT_TRUE(h.LoadScene("Empty"));
  engine::SendMessageTo(name, "OnReceive", "first,1,2");
  // Sent before any frame has run, so the receiver has to ignore the second answer by itself and
  // cannot count on having been removed by then.
  engine::SendMessageTo(name, "OnReceive", "second,3,4");
  h.Step(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"first,1,2"}));
  EXPECT_EQ(Receivers(), 0);
}

TEST_F(InstallReferrerTest, ACommaInsideTheReferrerArrivesEscapedAndTheTimesStillRead) {
  // An answer is "referrer,click,begin" split at commas. With the comma left as it was,
  // "utm_content=a,b&utm_source=ads,7,8" would have four parts and the click would read
  // "b&utm_source=ads". The & needs no escape because it does not split the answer.
  EXPECT_EQ(sdk::InstallReferrerAnswer({"utm_content=a,b&utm_source=ads", 7, 8}), "utm_content=a%2Cb&utm_source=ads,7,8");
  sdk::InstallInstallReferrerPlugin(Bridge(), {"utm_content=a,b&utm_source=ads", 7, 8});
  Received got = Ask();
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(got.referrer, "utm_content=a%2Cb&utm_source=ads");
  EXPECT_EQ(got.click, 7);
  EXPECT_EQ(got.begin, 8);
  ASSERT_TRUE(got.query);
  EXPECT_EQ(got.query->GetValues("utm_source"), (std::vector<std::string>{"ads"}));
  // The value keeps its %2C: the first reading already found names, so the text is not unescaped
  // for a second one.
  EXPECT_EQ(got.query->GetValues("utm_content"), (std::vector<std::string>{"a%2Cb"}));
}

// What an answer leaves: the stored referrer and query; the times are checked through the keys.
struct AnswerCase {
  const char* name;
  std::string answer;
  std::optional<std::string> referrer;
  std::optional<std::string> click;  // the stored text, nullopt when not written
  std::optional<std::string> begin;
  std::optional<std::string> query;
  // Whether the callback runs. When it does not, exactly one error line is expected in its place.
  bool handedOn;
};

class InstallReferrerAnswers : public InstallReferrerTest, public ::testing::WithParamInterface<AnswerCase> {};

// Parts are stored as they are read, not all or nothing. "a=1,100,2e3" leaves the referrer a=1 and
// the click 100, then stops at the begin time. The query is touched only after both times have
// been read, so "old=1" survives every failed answer.
TEST_P(InstallReferrerAnswers, StoreWhatReadsAndAlwaysRemoveTheReceiver) {
  const AnswerCase& c = GetParam();
  // A query kept from an earlier answer shows what an answer leaves alone.
  store::Prefs::SetString(InstallReferrer::QueryKey, "old=1");
  // The lambda holds its own copy of the answer, so the registered plug-in does not depend on the
  // parameter object.
  sdk::InstallInstallReferrerPlugin(Bridge(), [answer = c.answer] { return answer; });
  Received got = Ask();
  EXPECT_EQ(Stored(InstallReferrer::ReferrerKey), c.referrer);
  EXPECT_EQ(Stored(InstallReferrer::ClickKey), c.click);
  EXPECT_EQ(Stored(InstallReferrer::BeginKey), c.begin);
  EXPECT_EQ(Stored(InstallReferrer::QueryKey), c.query);
  EXPECT_EQ(got.calls, c.handedOn ? 1 : 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), c.handedOn ? 0 : 1);
  if (!c.handedOn) {
    EXPECT_TRUE(log.Contains("Tarvo.InstallReferrer.GetReferrer : ")) << "the failure is named";
  }
  EXPECT_EQ(Receivers(), 0);
}

// In "%3Futm_source%3Dads?" the first reading drops everything up to the literal ?, which leaves
// one nameless entry. The unescaped text "?utm_source=ads?" then loses only its leading ?, so
// utm_source gets "ads?". "=ads" has no name in either reading and overwrites the old query with
// an empty text, while an empty referrer leaves the old query alone. The times must be whole
// decimal integers within 64 bits: blanks, fractions and exponents all stop the reading.
INSTANTIATE_TEST_SUITE_P(
    Answers, InstallReferrerAnswers,
    ::testing::Values(
        AnswerCase{"EscapedSeparatorsMakeOneNamedEntry", "utm_source%3Dads%26utm_medium%3Dcpc,1,2",
                   "utm_source%3Dads%26utm_medium%3Dcpc", "1", "2", "utm_source%3Dads%26utm_medium%3Dcpc=", true},
        AnswerCase{"NoNamedEntryIsReadAgainUnescaped", "%3Futm_source%3Dads?,1,2", "%3Futm_source%3Dads?", "1", "2",
                   "utm_source=ads?", true},
        AnswerCase{"NoNamedEntryEitherWayStoresNoQuery", "=ads,1,2", "=ads", "1", "2", "", true},
        AnswerCase{"AnEmptyReferrerLeavesTheQuery", ",100,200", "", "100", "200", "old=1", true},
        AnswerCase{"FurtherPartsAreIgnored", "a=1,3,4,5", "a=1", "3", "4", "a=1", true},
        AnswerCase{"AnEmptyAnswerStoresAnEmptyReferrerOnly", "", "", std::nullopt, std::nullopt, "old=1", false},
        AnswerCase{"ReferrerAloneStoresTheReferrerOnly", "a=1", "a=1", std::nullopt, std::nullopt, "old=1", false},
        AnswerCase{"TwoPartsStoreTheClickButNoBegin", "a=1,100", "a=1", "100", std::nullopt, "old=1", false},
        AnswerCase{"AClickThatIsNoIntegerStopsBeforeIt", "a=1,1.5,200", "a=1", std::nullopt, std::nullopt, "old=1",
                   false},
        AnswerCase{"ABeginThatIsNoIntegerStopsAfterTheClick", "a=1,100,2e3", "a=1", "100", std::nullopt, "old=1",
                   false},
        AnswerCase{"ATimeTooLargeForSixtyFourBitsIsNoInteger", "a=1,99999999999999999999,1", "a=1", std::nullopt,
                   std::nullopt, "old=1", false},
        AnswerCase{"BlanksAroundATimeAreNoInteger", "a=1, 100,200", "a=1", std::nullopt, std::nullopt, "old=1", false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(InstallReferrerTest, AMissingPlugInIsLoggedAndLeavesNothingBehind) {
  // The fixture has cleared the bridge and nothing is registered since, so the call fails with the
  // Java exception for an unknown class. It is logged and does not reach the caller.
  Received got = Ask();
  EXPECT_TRUE(log.Contains("Tarvo.InstallReferrer.GetReferrer : java.lang.ClassNotFoundException: " +
                           std::string(sdk::kInstallReferrerClass)));
  EXPECT_EQ(got.calls, 0);
  EXPECT_EQ(Receivers(), 0);
  EXPECT_FALSE(store::Prefs::HasKey(InstallReferrer::ReferrerKey));
}

TEST_F(InstallReferrerTest, APlugInCallThatThrowsRemovesItsReceiverAtOnce) {
  std::string name;
  Bridge().RegisterStaticMethod(sdk::kInstallReferrerClass, sdk::kGetReferrer,
                                [&name](const std::vector<sdk::JavaValue>& args) -> sdk::JavaValue {
                                  name = std::get<std::string>(args.at(0));
                                  // Thrown after the name is noted, so the test can look for
                                  // exactly the receiver made for this call.
                                  throw sdk::JavaException("android.os.RemoteException", "the service died");
                                });
  InstallReferrer::GetReferrer(InstallReferrer::RawResult(nullptr));
  // Checked before any frame has run: no answer will come after a failed call, so the receiver
  // must not wait for one.
  EXPECT_EQ(engine::GameObject::Find(name), nullptr);
  EXPECT_TRUE(log.Contains("Tarvo.InstallReferrer.GetReferrer : android.os.RemoteException: the service died"));
  h.Step();
  EXPECT_EQ(Receivers(), 0);
}

TEST_F(InstallReferrerTest, AResultStepThatThrowsStillRemovesTheReceiver) {
  sdk::InstallInstallReferrerPlugin(Bridge(), {"a=1", 1, 2});
  // The exception comes from the caller's own callback, after the answer has arrived. It ends up
  // in the log, and the receiver is removed all the same.
  InstallReferrer::GetReferrer(InstallReferrer::RawResult([](const std::string&) { throw std::runtime_error("boom"); }));
  h.Step(2);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(Receivers(), 0);
}

TEST_F(InstallReferrerTest, StoredValuesReadBackAndUnwrittenOnesReadAsNone) {
  EXPECT_FALSE(InstallReferrer::Referrer());
  // An unwritten time reads as 0, so zero does not show whether a time was ever stored. The
  // referrer and the query read as none instead.
  EXPECT_EQ(InstallReferrer::Click(), 0);
  EXPECT_EQ(InstallReferrer::Begin(), 0);
  EXPECT_FALSE(InstallReferrer::Query());
  EXPECT_FALSE(InstallReferrer::IsRegistered());

  InstallReferrer::SetReferrer("");
  // An empty referrer that was stored is a value, distinct from none.
  EXPECT_EQ(InstallReferrer::Referrer(), "");
  InstallReferrer::SetClick(-5);
  // The largest signed 64-bit number, which a 32-bit integer could not hold; it has to come back
  // exact.
  InstallReferrer::SetBegin(9223372036854775807);
  EXPECT_EQ(InstallReferrer::Click(), -5);
  EXPECT_EQ(InstallReferrer::Begin(), 9223372036854775807);
  InstallReferrer::SetIsRegistered(true);
  EXPECT_EQ(store::Prefs::GetInt(InstallReferrer::IsRegisteredKey), 1);
  EXPECT_TRUE(InstallReferrer::IsRegistered());

  NameValueCollection query = InstallReferrer::ParseQueryString("a=1&b=2&a=3");
  InstallReferrer::SetQuery(query);
  // The left side is an optional, which equals a plain value only when it holds one, so this also
  // proves that a query was stored.
  EXPECT_EQ(InstallReferrer::Query(), query);
  InstallReferrer::SetQuery(std::nullopt);
  // Storing none writes an empty text and does not delete the key; otherwise the fallback "unset"
  // would come back. Query() reads that empty text as none.
  EXPECT_EQ(store::Prefs::GetString(InstallReferrer::QueryKey, "unset"), "");
  EXPECT_FALSE(InstallReferrer::Query());
}

TEST_F(InstallReferrerTest, ADamagedStoredTimeReadsAsZeroWithALogLine) {
  // Written straight to the store, since SetClick takes a number and could not produce such a
  // text. The leading 12 is not used: a text that is not wholly a number counts as zero.
  store::Prefs::SetString(InstallReferrer::ClickKey, "12x");
  EXPECT_EQ(InstallReferrer::Click(), 0);
  EXPECT_TRUE(log.Contains("\"12x\" is not a decimal integer"));
  // Reading reports the damage without repairing it, so the stored text stays available for
  // inspection.
  EXPECT_EQ(store::Prefs::GetString(InstallReferrer::ClickKey), "12x") << "nothing stored is lost";
}

}  // namespace
