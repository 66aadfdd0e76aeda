// The user identity against the real back-end, started in-process on a free loopback port.
#include "servicekit/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/prefs.h"
#include "tests/servicekit/backend_env.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::User;
using Tarvo::UserJson;

// Joins a test environment, a running back-end and a User, so calls go through the real request
// path.
class UserBackendTest : public ::testing::Test {
 protected:
  // Runs one call to its end; the reply on success, nullopt on failure.
  std::optional<UserJson> Call(void (User::*op)(User::ReplyCallback, User::FailureCallback)) {
    std::optional<UserJson> reply;
    bool failed = false;
    (user.*op)([&](const UserJson& r) { reply = r; }, [&] { failed = true; });
    // Stepping the game is what lets the callbacks arrive; the loop ends on whichever of the two
    // fires first.
    EXPECT_TRUE(env.StepUntil([&] { return reply || failed; }));
    return reply;
  }

  rest_test::Env env;
  rest_test::BackendEnv backend;
  // Refers to a member of backend, which therefore has to be declared before it.
  const fs::path& dir = backend.dir;
  User user;
};

TEST_F(UserBackendTest, RegisteredIdSurvivesARestartAndLogsIn) {
  // The store starts without an id, so the one found later must come from Register.
  ASSERT_EQ(User::GenerateId(), "");
  auto registered = Call(&User::Register);
  ASSERT_TRUE(registered && registered->user);
  const std::string id = registered->user->generateId.value_or("");
  ASSERT_GE(id.size(), 32u);
  EXPECT_EQ(User::GenerateId(), id);

  // The game quits and starts again: the store is read back from its file.
  store::Prefs::Close();
  store::Prefs::Open(dir / "prefs.dat");
  // The id is read before any further call, so it can only come from the reopened file.
  EXPECT_EQ(User::GenerateId(), id);

  auto login = Call(&User::Login);
  ASSERT_TRUE(login && login->user);
  EXPECT_EQ(login->user->publicId, registered->user->publicId);
  EXPECT_EQ(User::GenerateId(), id);  // a login never changes the id

  EXPECT_TRUE(env.log.Contains("GenerateId Write Success : Prefs"));
  // The log may show the id only in masked form, four asterisks and its last four characters.
  EXPECT_TRUE(env.log.Contains("GenerateId : ****" + id.substr(id.size() - 4)));
  // The full id must not occur in any entry, whichever part of the code wrote it.
  for (const auto& entry : env.log.entries()) EXPECT_EQ(entry.text.find(id), std::string::npos) << entry.text;
}

TEST_F(UserBackendTest, UnknownIdGetsTheBackEndsErrorText) {
  // The id has the right form but was never registered, so the refusal comes from the back-end's
  // lookup and not from a format check.
  store::Prefs::SetString(User::GenerateIdKey, "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(Call(&User::Login));
  // The refusal arrives with HTTP status 200, so the error has to be taken from the reply's
  // content and not from the status.
  EXPECT_TRUE(env.log.Contains("/Android/User/Login\nResponseCode:200"));
  EXPECT_TRUE(env.log.Contains("\nError:"));
  EXPECT_EQ(User::GenerateId(), "0123456789abcdef0123456789abcdef");  // nothing is cleared
}

TEST_F(UserBackendTest, DeletedAccountNoLongerLogsIn) {
  ASSERT_TRUE(Call(&User::Register));
  bool deleted = false;
  // No failure callback is given; a failed deletion would show up as the wait below running out.
  user.DeleteAccount([&](const Tarvo3::Mvc::Core::MessagePackObjectBase&) { deleted = true; }, nullptr);
  ASSERT_TRUE(env.StepUntil([&] { return deleted; }));
  EXPECT_FALSE(Call(&User::Login));
}

TEST_F(UserBackendTest, RegisterWaitsForTheNetwork) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::optional<UserJson> reply;
  user.Register([&](const UserJson& r) { reply = r; }, nullptr);
  env.harness.Step(3);
  // After three steps offline nothing has been sent: the call is held back, not failed.
  EXPECT_EQ(net::HttpClient::Instance().inFlight(), 0u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The same call goes on by itself once the network is back, without a second Register.
  ASSERT_TRUE(env.StepUntil([&] { return reply.has_value(); }));
  EXPECT_FALSE(User::GenerateId().empty());
}

TEST_F(UserBackendTest, NoNetworkLeavesTheUserUnregistered) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  bool failed = false;
  user.Register(nullptr, [&] { failed = true; });
  // Eleven steps without a network are enough for the waiting to give up, whereas the three in the
  // test above are not.
  env.harness.Step(11);
  EXPECT_TRUE(failed);
  EXPECT_EQ(User::GenerateId(), "");
}

}  // namespace
