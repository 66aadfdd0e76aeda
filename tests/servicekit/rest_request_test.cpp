/*
 * Sends real HTTP posts through RestRequest to a stub server on loopback and checks which callback
 * runs, what went on the wire and what was logged. A test first puts the wanted answer in reply,
 * then sends; the stub's thread records the request and answers with the status named in the path.
 * Meanwhile the test thread steps engine frames, since callbacks arrive only as frames advance.
 * The recorded bodies and the captured log are examined after that.
 */
#include "servicekit/rest_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "servicekit/records/user_json.h"
#include "tests/servicekit/rest_test_env.h"

namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

// A MessagePack body written element by element.
class Body {
 public:
  // The element count is written up front and not checked against what follows, so Body(3).Nil()
  // yields a truncated message on purpose. After Array(n), the next n elements belong to the
  // nested array.
  explicit Body(uint32_t elements) { packer_.pack_array(elements); }
  Body& Nil() { packer_.pack_nil(); return *this; }
  Body& Text(const std::string& s) { packer_.pack(s); return *this; }
  Body& Int(int v) { packer_.pack(v); return *this; }
  Body& Array(uint32_t n) { packer_.pack_array(n); return *this; }
  std::string str() const { return std::string(buffer_.data(), buffer_.size()); }

 private:
  // Must stay declared before packer_, which is constructed with a reference to it.
  msgpack::sbuffer buffer_;
  msgpack::packer<msgpack::sbuffer> packer_{buffer_};
};

// Counts rather than flags, so a callback that runs twice, or a success followed by a failure, is
// visible to the test.
struct Outcome {
  int successes = 0;
  int failures = 0;
  RestRequest::WebRequestPtr failedRequest;
  bool done() const { return successes + failures > 0; }
};

// Gives each test an engine, a log capture and a running stub. The path picks the answer: a post
// to /reply/500 gets status 500 with reply as its body, and /moved/302 gets the same body plus a
// Location header.
class RestRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stub.server().Post(R"(/reply/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Handlers run on the server's thread, while the test thread reads and clears these
        // vectors.
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        contentTypes.push_back(req.get_header_value("Content-Type"));
      }
      res.status = std::stoi(req.matches[1]);
      res.set_content(reply, "application/x-msgpack");
    });
    // A redirect to a good reply, with a good reply of its own as its body.
    stub.server().Post(R"(/moved/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
      }
      res.status = std::stoi(req.matches[1]);
      // The target answers 200 with the same good body, so a client that repeated its post there
      // would report success and leave a second entry in bodies.
      res.set_header("Location", "/reply/200");
      res.set_content(reply, "application/x-msgpack");
    });
    // Started last, once both routes are in place.
    stub.Start();
  }

  // Posts the form, steps frames until either callback has run, and returns a copy of the counts.
  // A timeout is a non-fatal failure, so the caller then goes on with both counts at zero.
  template <class T>
  Outcome Send(const std::string& path, const RestRequest::Dictionary& form = {},
               std::function<void(const T&)> onSuccess = nullptr) {
    // Shared, so a reply that comes after a timed-out wait has somewhere to go.
    auto outcome = std::make_shared<Outcome>();
    RestRequest::SendWebRequest<T>(
        stub.base() + path, form,
        [outcome, onSuccess](const T& r) {
          ++outcome->successes;
          if (onSuccess) onSuccess(r);
        },
        [outcome](RestRequest::WebRequestPtr request) {
          ++outcome->failures;
          outcome->failedRequest = request;
        },
        0);
    EXPECT_TRUE(env.StepUntil([&] { return outcome->done(); }));
    env.harness.Step(2);  // nothing further may arrive
    return *outcome;
  }

  // Declared first and so destroyed last: the stub has joined its thread before the engine goes
  // away.
  rest_test::Env env;
  // The stub's handler writes these from its own thread, so they must outlive the stub.
  std::string reply;
  std::mutex mutex;
  std::vector<std::string> bodies;
  std::vector<std::string> contentTypes;
  rest_test::StubServer stub;
};

TEST_F(RestRequestTest, OddArrayThrowsBeforeAnythingStarts) {
  // Name and value alternate, so "b" has no value. The exception must come out of the call itself,
  // before a routine or the runner object exists.
  std::vector<std::string> three = {"a", "1", "b"};
  try {
    RestRequest::SendWebRequest<MessagePackObjectBase>(stub.base() + "/reply/200", three, nullptr, nullptr, 0);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "変数名と値の個数が違います");
  }
  EXPECT_EQ(env.harness.engine().runningRoutines(), 0u);
  EXPECT_EQ(engine::GameObject::Find("RestRequest.Runner"), nullptr);
  // Zero elements is an even count and gives an empty form, not an exception.
  EXPECT_TRUE(RestRequest::ToForm(std::vector<std::string>{}).empty());
}

TEST_F(RestRequestTest, FieldsGoOnTheWireInTheOrderGivenAsAForm) {
  reply = Body(1).Nil().str();
  // "zeta" ahead of "alpha" would expose a container that sorts its keys. The values cover a space
  // (+), an ampersand (%26) and UTF-8 text, where each of the two characters becomes three escaped
  // bytes.
  Send<MessagePackObjectBase>("/reply/200", {{"zeta", "1"}, {"alpha", "a b&c"}, {"mid", "日本"}});
  std::vector<std::string> pairs = {"x", "1", "y", "2"};
  Outcome outcome;
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      stub.base() + "/reply/200", pairs, [&](const MessagePackObjectBase&) { ++outcome.successes; }, nullptr, 0);
  ASSERT_TRUE(env.StepUntil([&] { return outcome.done(); }));
  // Entries are in sending order because the first Send waited for its reply before the second
  // post began.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], "zeta=1&alpha=a+b%26c&mid=%E6%97%A5%E6%9C%AC");
  EXPECT_EQ(bodies[1], "x=1&y=2");
  EXPECT_EQ(contentTypes[0], "application/x-www-form-urlencoded");
}

// Whatever the reply says, exactly one callback runs; a success always sees an error-free record.
TEST_F(RestRequestTest, ReplyDecidesBetweenSuccessAndFailure) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool success;
  };
  // Element 0 of the array is the error: nil, an empty text or no element at all means none.
  // Surplus elements are ignored. "truncated" announces three elements but holds one, and "nil
  // body" is valid MessagePack that is not an array.
  const std::vector<Case> cases = {
      {"nil error", 200, Body(1).Nil().str(), true},
      {"empty error", 200, Body(1).Text("").str(), true},
      {"empty array", 200, Body(0).str(), true},
      {"extra elements", 200, Body(5).Nil().Int(1).Text("x").Array(0).Int(7).str(), true},
      {"error text", 200, Body(1).Text("unknown user").str(), false},
      {"HTTP 500", 500, Body(1).Nil().str(), false},
      {"not MessagePack", 200, "<html>oops</html>", false},
      {"empty body", 200, "", false},
      {"truncated", 200, Body(3).Nil().str(), false},
      {"nil body", 200, std::string("\xc0", 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply = c.body;
    Outcome outcome = Send<MessagePackObjectBase>("/reply/" + std::to_string(c.status));
    EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
    if (!c.success) {
      // Even when the status is 200 and only the body is bad, the failure callback gets the
      // finished request, with its status still readable.
      ASSERT_NE(outcome.failedRequest, nullptr);
      EXPECT_EQ(outcome.failedRequest->responseCode(), c.status);
      EXPECT_TRUE(env.log.Contains("\nError:"));
    }
    // Otherwise the error line of one case could satisfy the check of the next.
    env.log.Clear();
  }
}

// Only a 2xx status is a reply; a redirect is neither followed nor read, whatever its body holds.
TEST_F(RestRequestTest, OnlyA2xxStatusIsSuccessAndNoRedirectIsFollowed) {
  Tarvo::UserJson good(std::string(""));
  // The success callback reads r.user->generateId, so the reply has to carry a user.
  good.user.emplace();
  good.user->generateId = "0123456789abcdef0123456789abcdef";
  reply = Tarvo3::Mvc::Core::MessagePack::Serialize(good);
  // All cases share one good body, leaving the status as the only thing that can decide. 201 shows
  // that success is not tied to 200, and 304 is refused even though it comes with no Location.
  const struct {
    const char* path;
    bool success;
  } cases[] = {
      {"/reply/200", true}, {"/reply/201", true}, {"/moved/301", false}, {"/moved/302", false},
      {"/moved/303", false}, {"/moved/307", false}, {"/moved/308", false}, {"/reply/304", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    {
      std::lock_guard lock(mutex);
      // Emptied for each case, so the size checked below counts this case's requests alone.
      bodies.clear();
    }
    std::optional<std::string> id;
    Outcome outcome =
        Send<Tarvo::UserJson>(c.path, {{"generateId", "x"}}, [&id](const Tarvo::UserJson& r) { id = r.user->generateId; });
    EXPECT_EQ(outcome.successes, c.success ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.success ? 0 : 1);
    EXPECT_EQ(id.has_value(), c.success);
    std::lock_guard lock(mutex);
    EXPECT_EQ(bodies.size(), 1u) << "the redirect's target was asked too";
  }
}

TEST_F(RestRequestTest, Http500IsReportedWithItsStatusAndTheBodyIsNotRead) {
  // Unreadable on purpose: had the body been parsed, the log would have a second complaint besides
  // the HTTP error.
  reply = "not msgpack";
  Outcome outcome = Send<MessagePackObjectBase>("/reply/500");
  ASSERT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.failedRequest->error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_TRUE(env.log.Contains("\nResponseCode:500"));
  EXPECT_TRUE(env.log.Contains("\nError:HTTP/1.1 500 Internal Server Error"));
  EXPECT_FALSE(env.log.Contains("The body"));
  EXPECT_FALSE(env.log.Contains("shape"));
}

TEST_F(RestRequestTest, ErrorTextIsLoggedAfterTheDump) {
  reply = Body(1).Text("user not found").str();
  Outcome outcome = Send<MessagePackObjectBase>("/reply/200");
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(env.log.Count(engine::LogLevel::Error), 1);
  // The content type in the dump is that of the form sent, not the application/x-msgpack of the
  // stub's answer.
  EXPECT_TRUE(env.log.Contains("\nResponseCode:200\nContent-Type:application/x-www-form-urlencoded"));
  EXPECT_TRUE(env.log.Contains("\nError:user not found"));
}

TEST_F(RestRequestTest, ExtraAndMissingElementsOfANestedRecord) {
  // A user record of three elements and no login bonus at all.
  reply = Body(2).Nil().Array(3).Text("id-0123456789").Text("pub-42").Int(9).str();
  // The record is copied out, as the checks run after the callback has returned. Outer elements
  // are error, user and login bonus; the user's third element, 9, is dropped, and the absent bonus
  // stays 0.
  std::optional<Tarvo::UserJson> got;
  Outcome outcome = Send<Tarvo::UserJson>("/reply/200", {}, [&](const Tarvo::UserJson& r) { got = r; });
  ASSERT_EQ(outcome.successes, 1);
  ASSERT_TRUE(got && got->user);
  EXPECT_EQ(got->user->generateId, "id-0123456789");
  EXPECT_EQ(got->user->publicId, "pub-42");
  EXPECT_EQ(got->loginBonus, 0);
}

TEST_F(RestRequestTest, DumpMasksReplyTexts) {
  reply = Body(3).Nil().Array(2).Text("secret-id-abcd").Text("pub-9876").Int(1).str();
  Send<Tarvo::UserJson>("/reply/200");
  // Texts keep their last four characters behind four stars, whatever their length: 14 characters
  // become "****abcd" and 8 become "****9876". The null and the number are printed as they are.
  EXPECT_TRUE(env.log.Contains("\nJson:[null,[\"****abcd\",\"****9876\"],1]"));
  EXPECT_FALSE(env.log.Contains("secret-id"));
  EXPECT_TRUE(env.log.Contains("\nTime:"));
  EXPECT_TRUE(env.log.Contains("\nStart:"));
  EXPECT_TRUE(env.log.Contains("\nEnd:"));
}

TEST_F(RestRequestTest, ThrowingSuccessCallbackIsLoggedAndFailureNotCalled) {
  reply = Body(1).Nil().str();
  int failures = 0;
  bool called = false;
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      stub.base() + "/reply/200",
      [&](const MessagePackObjectBase&) {
        // Set before the throw, or the wait below would never see that the callback ran.
        called = true;
        throw std::runtime_error("handler broke");
      },
      [&](RestRequest::WebRequestPtr) { ++failures; }, 0);
  ASSERT_TRUE(env.StepUntil([&] { return called; }));
  // Two more frames give a wrongly scheduled failure callback time to show up.
  env.harness.Step(2);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(env.log.Contains("handler broke"));
}

TEST_F(RestRequestTest, RequestOutlivesTheSceneThatStartedIt) {
  engine::SceneManager::RegisterScene("Other", 1, [] {});
  reply = Body(1).Nil().str();
  int successes = 0;
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      stub.base() + "/reply/200", [&](const MessagePackObjectBase&) { ++successes; }, nullptr, 0);
  // Loading Other replaces the scene in which the request began; the callback must still run, and
  // the runner object must still be found afterwards.
  ASSERT_TRUE(env.harness.LoadScene("Other"));
  ASSERT_TRUE(env.StepUntil([&] { return successes > 0; }));
  EXPECT_NE(engine::GameObject::Find("RestRequest.Runner"), nullptr);
}

// Reachability is static state shared by all tests. Env's constructor sets it to reachable each
// time, so these tests can switch it off without restoring it.
class ReachabilityTest : public RestRequestTest {};

TEST_F(ReachabilityTest, SentOnTheFrameTheNetworkComesBack) {
  reply = Body(1).Nil().str();
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  int successes = 0;
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      stub.base() + "/reply/200", [&](const MessagePackObjectBase&) { ++successes; }, nullptr, 0);
  env.harness.Step(4);  // checks on the call and on frames 1 to 4 fail
  // Nothing has been handed to the HTTP client while the checks fail.
  EXPECT_EQ(net::HttpClient::Instance().inFlight(), 0u);
  // A mobile connection counts as a network just as the local one set by Env does.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  env.harness.Step(1);  // the sixth check passes and the post goes out
  EXPECT_EQ(net::HttpClient::Instance().inFlight(), 1u);
  ASSERT_TRUE(env.StepUntil([&] { return successes == 1; }));
}

TEST_F(ReachabilityTest, NoNetworkFailsAfterElevenChecksWithoutARequest) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  int failures = 0;
  // Starts as a real request, so the nullptr seen at the end must have come from the callback.
  RestRequest::WebRequestPtr failed = net::WebRequest::Get("http://unused");
  RestRequest::SendWebRequest<MessagePackObjectBase>(
      stub.base() + "/reply/200", nullptr,
      [&](RestRequest::WebRequestPtr request) {
        ++failures;
        failed = request;
      },
      0);
  // Ten frames pass without a verdict; the failure is reported on the eleventh.
  env.harness.Step(10);
  EXPECT_EQ(failures, 0);
  env.harness.Step(1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(failed, nullptr);
  EXPECT_TRUE(bodies.empty());
  // With no reply, the response code stays blank, and the dump has no Json or time lines. The
  // error text says there is no internet connection.
  const std::string dump = stub.base() +
                           "/reply/200\nResponseCode:\nContent-Type:application/x-www-form-urlencoded"
                           "\nError:インターネットに接続していません";
  // Fatal on a mismatch, so back() below is not called on an empty list.
  ASSERT_EQ(env.log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(env.log.entries().back().text, dump);
}

}  // namespace
