// What a Register reply may hand the game as its user id: only the form the back-end issues is
// kept; anything else fails the call and leaves the player unregistered.
#include "servicekit/user.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "platform/store/prefs.h"
#include "servicekit/url.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::User;
using Tarvo::UserJson;

// One id as the back-end might send it, and whether the game should keep it.
struct IdCase {
  const char* name;
  std::optional<std::string> id;  // nil on the wire when absent
  bool kept;
};
// GoogleTest finds this by argument lookup and prints the case's short name, which spares the
// output a quarter of a megabyte for the oversized id.
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

// A UserJson reply [nil, [id, publicId], 0].
std::string RegisterReply(const std::optional<std::string>& id) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  // The reply is packed by position, so the order of the fields carries their meaning.
  packer.pack_array(3);
  packer.pack_nil();
  packer.pack_array(2);
  if (id) {
    packer.pack(*id);
  } else {
    packer.pack_nil();
  }
  packer.pack(std::string("public-1"));
  packer.pack(0);
  return std::string(buffer.data(), buffer.size());
}

class UserRegisterReplyTest : public ::testing::TestWithParam<IdCase> {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("chess-register-reply-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    store::Prefs::Open(dir / "prefs.dat");
    stub.server().Post("/Android/User/Register", [this](const httplib::Request&, httplib::Response& res) {
      // The handler runs on the server's thread while the test sets the reply from its own, so
      // both take the mutex.
      std::lock_guard lock(mutex);
      res.set_content(reply, "application/x-msgpack");
    });
    stub.Start();
    Tarvo::Url::SetInstance(nullptr);
    // The stub's address is known only once it has started, so the game is pointed at it after
    // Start.
    ASSERT_TRUE(Tarvo::Url::UseBackend(stub.base()));
  }
  // The store is closed before its directory is deleted, and the client's idle connections are
  // closed before the stub they lead to stops.
  void TearDown() override {
    store::Prefs::Close();
    net::HttpClient::Instance().CloseIdleConnections();
    stub.Stop();
    Tarvo::Url::SetInstance(nullptr);
    fs::remove_all(dir);
  }

  rest_test::Env env;
  fs::path dir;
  std::mutex mutex;
  std::string reply;
  // Declared last, so it is destroyed first, while the mutex and the reply its handler uses still
  // exist.
  rest_test::StubServer stub;
};

TEST_P(UserRegisterReplyTest, OnlyAnIssuedIdIsKept) {
  const IdCase& c = GetParam();
  {
    std::lock_guard lock(mutex);
    reply = RegisterReply(c.id);
  }
  User user;
  int successes = 0, failures = 0;
  user.Register([&](const UserJson&) { ++successes; }, [&] { ++failures; });
  ASSERT_TRUE(env.StepUntil([&] { return successes + failures > 0; }));
  // Two more steps give a wrongly repeated callback the chance to be counted.
  env.harness.Step(2);

  EXPECT_EQ(successes, c.kept ? 1 : 0);
  EXPECT_EQ(failures, c.kept ? 0 : 1);
  // A kept id is stored exactly as received, so upper case stays upper case.
  EXPECT_EQ(User::GenerateId(), c.kept ? *c.id : "");
  // Nothing was written to the store's file either: the next start registers again.
  store::Prefs::Close();
  store::Prefs::Open(dir / "prefs.dat");
  // Reading the reopened file tells a value that was really saved from one held only in memory.
  EXPECT_EQ(User::GenerateId(), c.kept ? *c.id : "");
  if (!c.kept) {
    EXPECT_TRUE(env.log.Contains("Register: the reply's user id is not 32 hex characters"));
  }
}

// The valid form is 32 hex digits in either case. The short and long ids have 31 and 33. "NotHex"
// and "Blanks" have the right length but one wrong character, and "Oversized" consists of hex
// digits, so only its length can rule it out.
INSTANTIATE_TEST_SUITE_P(
    Ids, UserRegisterReplyTest,
    ::testing::Values(IdCase{"Lowercase", "0123456789abcdef0123456789abcdef", true},
                      IdCase{"Uppercase", "0123456789ABCDEF0123456789ABCDEF", true},
                      IdCase{"OneShort", "0123456789abcdef0123456789abcde", false},
                      IdCase{"OneLong", "0123456789abcdef0123456789abcdef0", false},
                      IdCase{"NotHex", "0123456789abcdef0123456789abcdeg", false},
                      IdCase{"Blanks", " 0123456789abcdef0123456789abcde", false},
                      IdCase{"Empty", "", false},
                      IdCase{"Nil", std::nullopt, false},
                      IdCase{"Oversized", std::string(256 * 1024, 'a'), false}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

}  // namespace
