// The ad list's fetch and the advertising-id post against the real back-end, started in-process
// on a free loopback port: the stored list for runs without network, the settings asset's
// default rows, and a damaged store.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frame/debug.h"
#include "frame/string_format.h"
#include "platform/engine/application.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_manager_listener.h"
#include "services/backend/database.h"
#include "tests/servicekit/backend_env.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/serve_steps.h"

namespace {

using Tarvo::Ad::AdDto;
using Tarvo::Ad::AdJson;
using Tarvo::Ad::AdManager;
using Tarvo::Ad::AdStatus;

// The log checks expect a masked form in which only the last four characters, 000d, can be read.
constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// Boots a game whose hook fetches the list from the running back-end, so a fetch is already under
// way when a test body starts. Tests that change the store or the database first wait for that
// fetch, or destroy its host, so that it cannot land in the middle of their own steps.
class AdListBackendTest : public ::testing::Test {
 protected:
  AdListBackendTest() {
    AdManager::ResetState();
    AdManager::SetInstance(std::make_shared<AdManager>());  // no default rows unless a test adds them
    AdManager::SetAdvertisingIdReader([] { return std::string(kAdvertisingId); });
    Debug::SetIsDebugBuild(true);
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    // Has to come before Boot, since the hook it registers runs when the first scene has loaded.
    AdManager::Register();
    harness.Boot("Empty");  // the hook runs once the first scene has loaded
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  ~AdListBackendTest() override {
    // The list state, the instance and the debug flag are static and would otherwise carry over
    // into the next test.
    AdManager::ResetState();
    AdManager::SetInstance(nullptr);
    Debug::SetIsDebugBuild(false);
  }

  bool StepUntil(const std::function<bool()>& pred, double seconds = 10) {
    return test_support::StepUntilServed(harness, pred, seconds);
  }
  // Ends on a failed load as well as on a good one, so a true result only means that the list has
  // settled. Callers check the status themselves.
  bool WaitForList() {
    return StepUntil([] { return AdManager::AdStatus() != AdStatus::Loading; });
  }

  // The next start of the game: a fresh list state, the hook run again.
  void Restart(bool network) {
    // The reset also drops the reader, so it is installed again before the hook runs. The instance
    // and the stored preferences are kept, which is how default rows set just before a restart,
    // and a list stored by an earlier run, reach the new start.
    AdManager::ResetState();
    AdManager::SetAdvertisingIdReader([] { return std::string(kAdvertisingId); });
    engine::Application::SetInternetReachability(network ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : engine::NetworkReachability::NotReachable);
    AdManager::LoadHook();
  }

  void ExecOnBackend(const std::string& sql) {
    // Opens the server's own database file beside the running server, so the next request sees the
    // change.
    backend::Database db(backend.dir / "backend.sqlite3");
    db.ExecScript(sql);
  }

  // Flattens a list to its spots for comparison, with -1 for a null row. A null view, a null list
  // and an empty list all give an empty result, so tests that care about the difference check the
  // pointers too.
  static std::vector<int> Spots(const std::shared_ptr<AdJson>& view) {
    std::vector<int> spots;
    if (view && view->adList) {
      for (const auto& row : *view->adList) spots.push_back(row ? row->spot : -1);
    }
    return spots;
  }

  // Builds an instance with one default row. Its spot, 9, is not among the back-end's spots 1 to
  // 5, so a result of {9} can only have come from the defaults.
  static std::shared_ptr<AdManager> WithDefaultRows() {
    auto manager = std::make_shared<AdManager>();
    AdDto row;
    row.spot = 9;
    row.type = 1;
    row.active = true;
    row.percent = 100;
    manager->_useDefaultData.push_back(row);
    return manager;
  }

  rest_test::BackendEnv backend;  // first: the endpoint table and the store
  test_support::Harness harness;
  test_support::LogCapture log;
};

TEST_F(AdListBackendTest, HookFetchesAndStoresTheListAndPostsTheIdOncePerInstall) {
  ASSERT_TRUE(WaitForList());
  EXPECT_EQ(AdManager::AdStatus(), AdStatus::Loaded);
  EXPECT_EQ(Spots(AdManager::AdView()), (std::vector<int>{1, 2, 3, 4, 5}));
  // Decodes the stored text instead of comparing strings, which shows that a later run can read it
  // back.
  auto stored = StringFormat::TryDeserialize<AdJson>(AdManager::LastData());
  ASSERT_TRUE(stored);
  EXPECT_EQ(Spots(std::make_shared<AdJson>(*stored)), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(log.Contains("AdManager Url : " + Tarvo::Url::Ad("GetAdList") + "\n"));
  // Asserted, not expected, because the next line dereferences the result.
  ASSERT_TRUE(AdManager::Judge(2));
  EXPECT_EQ(AdManager::Judge(2)->type, 0);

  // The id post finishes independently of the list, so it needs a wait of its own. The flag
  // turning to 1 marks a post that succeeded, and the row count then shows that it happened once.
  ASSERT_TRUE(StepUntil([] { return store::Prefs::GetInt(AdManager::InsertAdvertisingIdKey) == 1; }));
  EXPECT_EQ(backend.server->GetStore().Count("advertising_ids"), 1);
  EXPECT_TRUE(log.Contains("AdManager advertisingId : ****000d\nSuccess"));

  // The host outlives the scene, so a slow reply still lands.
  ASSERT_TRUE(harness.LoadScene("Empty"));
  EXPECT_NE(harness.Find("Ad Thread"), nullptr);

  // The id reaches the back-end but no log line.
  for (const auto& entry : log.entries()) EXPECT_EQ(entry.text.find(kAdvertisingId), std::string::npos) << entry.text;

  // The next start fetches again but posts nothing.
  log.Clear();
  Restart(true);
  ASSERT_TRUE(WaitForList());
  // Gives a second post time to show itself. The log was cleared before the restart, so a Success
  // line could only belong to this start.
  harness.Step(3);
  EXPECT_TRUE(log.Contains("AdManager advertisingId : ****000d\n" + std::string(AdManager::InsertAdvertisingIdKey) +
                           " : 1"));
  EXPECT_FALSE(log.Contains("Success"));
}

TEST_F(AdListBackendTest, ALaterRunWithoutNetworkUsesTheStoredList) {
  // The first run has to finish, because that is what stores the list. The restart then begins
  // with fresh list state and no network, so rows 1 to 5 can only come from the store.
  ASSERT_TRUE(WaitForList());
  Restart(false);
  ASSERT_TRUE(WaitForList());
  EXPECT_EQ(AdManager::AdStatus(), AdStatus::Loaded);
  EXPECT_EQ(Spots(AdManager::AdView()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(AdListBackendTest, AFirstRunWithoutNetworkFailsForTheWholeRunOrUsesTheDefaultRows) {
  // This is the very first start: the fetch the boot began must not land.
  engine::Destroy(AdManager::Thread()->gameObject());
  // Gives the destroy a frame to take effect before the state is reset, so the old fetch cannot
  // fill the store.
  harness.Step();
  Restart(false);
  ASSERT_TRUE(WaitForList());
  EXPECT_EQ(AdManager::AdStatus(), AdStatus::FailedToLoad);
  EXPECT_EQ(AdManager::AdView(), nullptr);
  EXPECT_EQ(AdManager::LastData(), "");
  EXPECT_FALSE(AdManager::Judge(1));

  // The failed run stored nothing, so this restart is again a first run and differs only in its
  // default row.
  AdManager::SetInstance(WithDefaultRows());
  Restart(false);
  ASSERT_TRUE(WaitForList());
  EXPECT_EQ(AdManager::AdStatus(), AdStatus::Loaded);
  EXPECT_EQ(Spots(AdManager::AdView()), std::vector<int>{9});
  EXPECT_EQ(AdManager::LastData(), "");  // default rows are never stored
}

// An empty reply replaces the stored list, so only the default rows can supply any.
TEST_F(AdListBackendTest, AnEmptyReplyIsStoredAndLeavesTheDefaultRowsOrNoRows) {
  // Waits until a full list is stored, so that the empty reply has something to replace.
  ASSERT_TRUE(WaitForList());
  ExecOnBackend("DELETE FROM ad");
  for (bool defaults : {true, false}) {
    SCOPED_TRACE(defaults ? "default rows" : "no default rows");
    AdManager::SetInstance(defaults ? WithDefaultRows() : std::make_shared<AdManager>());
    Restart(true);
    ASSERT_TRUE(WaitForList());
    // Loaded means that the fetch was answered, not that there are rows: the pass without defaults
    // ends here with an empty list. Spot 1 finds nothing in either pass, because the default row
    // is for spot 9.
    EXPECT_EQ(AdManager::AdStatus(), AdStatus::Loaded);
    EXPECT_EQ(Spots(AdManager::AdView()), defaults ? std::vector<int>{9} : std::vector<int>{});
    EXPECT_EQ(AdManager::AdParameter() != nullptr, defaults);
    EXPECT_FALSE(AdManager::Judge(1));
    auto stored = StringFormat::TryDeserialize<AdJson>(AdManager::LastData());
    // The list must be present and empty. A stored null would also read back as no spots, but it
    // would be a different reply.
    ASSERT_TRUE(stored && stored->adList);
    EXPECT_TRUE(stored->adList->empty());
  }
}

// Only this class writes the stored list, so text it cannot read means a damaged store: it is
// logged, dropped and the list goes on without it, never staying at Loading.
TEST_F(AdListBackendTest, ADamagedStoredListIsLoggedDeletedAndSkipped) {
  // The boot's fetch must be over, or its reply could overwrite the damaged text. The truncated
  // case also needs the good list it stored.
  ASSERT_TRUE(WaitForList());
  // The texts break at different points: characters outside the encoding, bytes that do not
  // unpack, a readable value of the wrong type, a readable value with no list in it, and a good
  // text cut off after 12 characters.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"NotBase64", "%%% not base64 %%%"},
      {"NotDeflate", "AAECAwQFBgc="},
      {"NotAnAdList", StringFormat::Serialize(42)},
      {"Nil", StringFormat::Serialize(std::optional<AdJson>())},
      {"TruncatedList", AdManager::LastData().substr(0, 12)},
  };
  for (bool defaults : {false, true}) {
    for (const auto& [name, text] : damaged) {
      SCOPED_TRACE(name + (defaults ? " with default rows" : ""));
      AdManager::SetInstance(defaults ? WithDefaultRows() : std::make_shared<AdManager>());
      // Written before the restart and read with the network off, so the damaged text is the only
      // source besides the default rows.
      AdManager::SetLastData(text);
      log.Clear();
      Restart(false);
      ASSERT_TRUE(WaitForList());
      EXPECT_EQ(AdManager::AdStatus(), defaults ? AdStatus::Loaded : AdStatus::FailedToLoad);
      EXPECT_EQ(Spots(AdManager::AdView()), defaults ? std::vector<int>{9} : std::vector<int>{});
      // Exactly one line: the text is read once per start. Deleting the key, checked next, keeps
      // the following start from meeting the same damage.
      EXPECT_EQ(log.Count("the stored ad list \"AdManager.LastData\" cannot be read"), 1);
      EXPECT_FALSE(store::Prefs::HasKey(AdManager::LastDataKey));
    }
  }
  // The next good list is stored again.
  Restart(true);
  ASSERT_TRUE(WaitForList());
  EXPECT_TRUE(StringFormat::TryDeserialize<AdJson>(AdManager::LastData()));
}

TEST_F(AdListBackendTest, WithoutAnAdvertisingIdNothingIsPostedAndTheListStillLoads) {
  ASSERT_TRUE(WaitForList());
  // The boot posts the id too. It gets these frames to finish before its flag and its row are
  // removed; a flag left at 1 would suppress the post and make the cases below pass for the wrong
  // reason.
  harness.Step(30);
  store::Prefs::DeleteKey(AdManager::InsertAdvertisingIdKey);
  ExecOnBackend("DELETE FROM advertising_ids");

  // The first two cases log why the id could not be read. An empty id is not treated as a read
  // error and logs the posted flag, still 0.
  struct Case {
    const char* name;
    AdManager::AdvertisingIdReader reader;
    const char* logLine;
  } cases[] = {
      {"NoReader", nullptr, "AdManager: the advertising id cannot be read: no advertising-id service"},
      {"ReaderThrows", [] () -> std::string { throw std::runtime_error("play services missing"); },
       "AdManager: the advertising id cannot be read: play services missing"},
      {"EmptyId", [] { return std::string(); }, "Tarvo.User.InsertAdvertisingId : 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // Restart is not used here because it would install the working reader again.
    AdManager::ResetState();
    AdManager::SetAdvertisingIdReader(c.reader);
    AdManager::LoadHook();
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(AdManager::AdStatus(), AdStatus::Loaded);
    // A post that must not happen cannot be waited for, so a fixed number of frames is given for
    // one to appear.
    harness.Step(30);
    EXPECT_EQ(log.Count(c.logLine), 1);
    EXPECT_EQ(backend.server->GetStore().Count("advertising_ids"), 0);
    EXPECT_EQ(store::Prefs::GetInt(AdManager::InsertAdvertisingIdKey), 0);
  }
}

TEST_F(AdListBackendTest, ListenerFiresEveryFrameOrOnceAndThenGoes) {
  int loaded = 0, failed = 0, once = 0;
  auto* watcher = engine::GameObject::Create("Watcher");
  auto* every = watcher->AddComponent<Tarvo::Ad::AdManagerListener>();
  every->_loaded = [&] { ++loaded; };
  every->_failedToLoad = [&] { ++failed; };
  auto* single = watcher->AddComponent<Tarvo::Ad::AdManagerListener>();
  single->_loaded = [&] { ++once; };
  // Makes this listener remove itself after its first call. The other one keeps the default and
  // fires again on later frames.
  single->_loadedDestroy = true;
  harness.Step(2);
  EXPECT_EQ(loaded + once, 0);  // still loading

  ASSERT_TRUE(WaitForList());
  harness.Step(5);
  // A lower bound, because the wait above may already have ended on a frame in which the listener
  // fired.
  EXPECT_GE(loaded, 5);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(once, 1);
  // Only the one-shot component has gone; its game object and the other listener on it stay.
  EXPECT_EQ(watcher->GetComponents<Tarvo::Ad::AdManagerListener>().size(), 1u);
}

}  // namespace
