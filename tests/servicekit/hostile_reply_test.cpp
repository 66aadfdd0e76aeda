// Replies from a broken or hostile back-end: however many rows or however long a text one
// claims, the game keeps what it can use, and the store is written a few times, not once a row.
#include <gtest/gtest.h>
#include <msgpack.hpp>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "frame/exit_dialog.h"
#include "platform/engine/game_object.h"
#include "platform/store/prefs.h"
#include "servicekit/ad_manager.h"
#include "servicekit/ad_thread.h"
#include "servicekit/general.h"
#include "servicekit/incentive.h"
#include "servicekit/records/message_pack.h"
#include "servicekit/records/records.h"
#include "servicekit/reply_limits.h"
#include "servicekit/url.h"
#include "servicekit/user.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::Incentive;
using Tarvo::IncentiveDto;

// Each test sets a reply, lets the game fetch or apply it, then looks at what was kept and how
// often the store was written. The stub answers on a server thread while the test steps the main
// loop, so the reply text is shared under the mutex.
class HostileReplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("chess-hostile-reply-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    store::Prefs::Open(dir / "prefs.dat");
    // Counts every write of the store and its size; the tests set upper limits on both.
    store::Prefs::SetWriteObserver([this](const fs::path&, std::size_t bytes) {
      ++writes;
      writtenBytes += bytes;
    });
    // One handler answers any POST under /Android/, so a test need not name the endpoint it
    // expects.
    stub.server().Post(R"(/Android/.*)", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(reply, "application/x-msgpack");
    });
    stub.Start();
    // The table is pointed at the stub only after Start, when its address is known.
    Tarvo::Url::SetInstance(nullptr);
    ASSERT_TRUE(Tarvo::Url::UseBackend(stub.base()));
  }
  void TearDown() override {
    // The observer captures this fixture, so it is removed before the store closes and the fixture
    // goes away.
    store::Prefs::SetWriteObserver(nullptr);
    store::Prefs::Close();
    net::HttpClient::Instance().CloseIdleConnections();
    stub.Stop();
    Tarvo::Url::SetInstance(nullptr);
    Incentive::SetDefaultIncentive(nullptr);
    Tarvo::Ad::AdManager::ResetState();
    fs::remove_all(dir);
  }
  void Reply(const std::string& body) {
    std::lock_guard lock(mutex);
    reply = body;
  }

  rest_test::Env env;
  fs::path dir;
  int writes = 0;
  std::size_t writtenBytes = 0;
  std::mutex mutex;
  std::string reply;
  // Declared last and so destroyed first, ahead of the mutex and reply that its handler uses.
  rest_test::StubServer stub;
};

// [nil, [row...]] with rows of the given shape, ids 1..count.
template <class Row>
std::string ListReply(int count, Row row) {
  // The array header states the count before any row is packed, so row must write exactly one
  // element per call; one more or one fewer would break the message.
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(2);
  p.pack_nil();
  p.pack_array(static_cast<uint32_t>(count));
  for (int id = 1; id <= count; ++id) row(p, id);
  return std::string(buffer.data(), buffer.size());
}

// The campaign dialog's start: fetch the list, then judge the title's spot. Every row is a
// campaign of that spot still in its first-view pause, so each judgement stores a counter.
TEST_F(HostileReplyTest, ACampaignListOf16384RowsIsCutAndWrittenOnce) {
  Reply(ListReply(16384, [](msgpack::packer<msgpack::sbuffer>& p, int id) {
    p.pack_array(5);
    p.pack(id);
    p.pack(1);     // spot
    p.pack(true);  // active
    p.pack_nil();  // every language
    p.pack(3);     // first view
  }));
  bool judged = false;
  Incentive::SetDefaultIncentive(
      [&judged](const Tarvo::IncentiveJson&) {
        std::optional<IncentiveDto> chosen;
        // False because every row is still in its pause, yet judging them is what stores the
        // counters.
        EXPECT_FALSE(Incentive::DefaultIncentive()->Judge(1, chosen));
        judged = true;
      },
      nullptr);
  ASSERT_TRUE(env.StepUntil([&] { return judged; }));
  // One more frame before counting, so that a save left for a later step is included.
  env.harness.Step();

  ASSERT_TRUE(Incentive::DefaultIncentive()->IncentiveDtoList());
  EXPECT_EQ(Incentive::DefaultIncentive()->IncentiveDtoList()->size(), Tarvo::kMaxReplyRows);
  // Saving once per judged row would take one write for each row kept; the limit of 2 holds only
  // if the counters are saved together.
  EXPECT_LE(writes, 2);
  EXPECT_LT(writtenBytes, 64u * 1024);
  EXPECT_LT(fs::file_size(dir / "prefs.dat"), 32u * 1024);
  // The newest campaigns are the ones kept.
  IncentiveDto newest;
  newest.id = 16384;
  newest.spot = 1;
  IncentiveDto oldest = newest;
  oldest.id = 1;
  // The ids rise along the reply, so the cut must keep the end of it: row 16384 has been judged
  // once and its counter is 1, while row 1 was cut and has no key.
  EXPECT_EQ(store::Prefs::GetInt(*Incentive::GetKey(newest, "firstViewKey")), 1);
  EXPECT_FALSE(store::Prefs::HasKey(*Incentive::GetKey(oldest, "firstViewKey")));
  EXPECT_TRUE(env.log.Contains("GetIncentiveList: the reply holds 16384 rows"));
}

// Here the cut keeps the front of the reply. Row 1, with its 64 KB filter, is therefore among the
// rows kept, and is emptied in place: its slot still counts towards the size.
TEST_F(HostileReplyTest, AnAdListOf16384RowsIsCutBeforeItIsStored) {
  Reply(ListReply(16384, [](msgpack::packer<msgpack::sbuffer>& p, int id) {
    p.pack_array(5);
    p.pack(id % 4);  // spot
    p.pack(0);       // type
    p.pack(true);
    p.pack(1);
    p.pack(id == 1 ? std::string(64 * 1024, 'j') : std::string("japanese"));
  }));
  auto* host = engine::GameObject::Create("Ad Thread")->AddComponent<Tarvo::Ad::AdThread>();
  host->StartCoroutine(Tarvo::Ad::AdManager::GetAdListThread(Tarvo::Url::Ad("GetAdList")));
  ASSERT_TRUE(env.StepUntil([] { return Tarvo::Ad::AdManager::AdStatus() != Tarvo::Ad::AdStatus::Loading; }));
  env.harness.Step();
  auto* rows = Tarvo::Ad::AdManager::AdParameter();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->size(), Tarvo::kMaxReplyRows);
  EXPECT_FALSE((*rows)[0]) << "the row with the overlong filter is dropped";
  // The overlong filter alone is 65536 characters, so a stored text under 8192 shows that it was
  // dropped before saving.
  EXPECT_LT(store::Prefs::GetString(Tarvo::Ad::AdManager::LastDataKey).size(), 8u * 1024);
  EXPECT_LE(writes, 1);
}

// Only the overlong field is lost: the user record still arrives, with publicId empty. The long
// case is 3 << 20, or 3145728, characters.
TEST_F(HostileReplyTest, ALoginsOverlongPublicIdIsNotHandedOn) {
  const struct {
    const char* name;
    std::string publicId;
    bool kept;
  } cases[] = {
      {"issued", "0123456789abcdef", true},
      {"3 MB", std::string(3 << 20, 'p'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tarvo::UserJson login(std::string(""));
    login.user.emplace();
    login.user->publicId = c.publicId;
    Reply(Tarvo3::Mvc::Core::MessagePack::Serialize(login));
    // Made anew for each case, so an answer from the previous one cannot end the wait.
    std::optional<Tarvo::UserJson> got;
    Tarvo::User().Login([&got](const Tarvo::UserJson& r) { got = r; }, nullptr);
    ASSERT_TRUE(env.StepUntil([&] { return got.has_value(); }));
    ASSERT_TRUE(got->user);
    EXPECT_EQ(got->user->publicId.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(*got->user->publicId, c.publicId);
    }
  }
}

// Row 6 carries the exit dialog's second button, with its title in string1 and its link in
// string2. Each text is judged by itself: the link of over 1048576 characters is refused and the
// stored one stays, while the title from the same row is saved.
TEST_F(HostileReplyTest, AnOverlongExitLinkLeavesTheStoredOneAsItWas) {
  store::Prefs::SetString(ExitDialog::ServerButtonUrlString2Key, "https://example.com/more");
  Tarvo::GeneralJson settings(std::string(""));
  Tarvo::GeneralDto row;
  row.id = 6;
  row.string1 = "More games";
  row.string2 = "https://example.com/" + std::string(1 << 20, 'x');
  settings.generalList.emplace();
  settings.generalList->push_back(row);
  GeneralController::Apply(settings);
  // Compared as a flag: a failure must not print a megabyte.
  EXPECT_TRUE(store::Prefs::GetString(ExitDialog::ServerButtonUrlString2Key) == "https://example.com/more");
  EXPECT_EQ(store::Prefs::GetString(ExitDialog::ServerButtonTitleString2Key), "More games");
}

}  // namespace
