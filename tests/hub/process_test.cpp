// The shipped executable: its flags, the listening line, real play through it and a clean stop
// on SIGTERM.
#ifdef CHESS_HUB_EXE

#include <string>
#include <utility>
#include <vector>

#include "tests/hub/hub_fixture.h"
#include "tests/support/server_process.h"

namespace hub_test {
namespace {

class HubProcess : public test_support::ServerProcess {
 public:
  explicit HubProcess(std::vector<std::string> args) : ServerProcess(CHESS_HUB_EXE, std::move(args)) {}
};

TEST(HubProcess, ServesOnLoopbackAndStopsCleanly) {
  ServiceDefinition::HubClientInitializer::Register();
  // Port 0 lets the system pick a free port, so Port() must come back as the real one before a
  // client can connect.
  HubProcess hub({"--port", "0"});
  ASSERT_GT(hub.Port(), 0);
  {
    // There is no fixture here, so the players are connected by hand. The block destroys them
    // before the hub is stopped.
    Player a, b;
    a.id = "alice";
    b.id = "bob";
    for (Player* p : {&a, &b})
      p->client = ServiceDefinition::StreamingHubClient::Connect(net::CreatePlaintextChannel("127.0.0.1", hub.Port()),
                                                                 p->pushes);
    a.Join();
    b.Join();
    EXPECT_EQ(a.roomId, b.roomId);
    // Two failed joins would both leave an empty id and pass the comparison above; this rules that
    // out.
    EXPECT_FALSE(a.roomId.empty());
  }
  EXPECT_EQ(hub.Stop(), 0);
}

TEST(HubProcess, TakesItsStreamCapsFromTheCommandLine) {
  ServiceDefinition::HubClientInitializer::Register();
  HubProcess hub({"--port", "0", "--max-streams-per-address", "1"});
  ASSERT_GT(hub.Port(), 0);
  {
    // One after the other, so that the hub has taken a's stream before b's comes.
    Player a, b;
    a.id = "alice";
    b.id = "bob";
    auto connect = [&](Player& p) {
      p.client = ServiceDefinition::StreamingHubClient::Connect(net::CreatePlaintextChannel("127.0.0.1", hub.Port()),
                                                                p.pushes);
    };
    connect(a);
    ASSERT_TRUE(a.CheckAlive());
    connect(b);
    // With a cap of 1, a's stream fills it and b's is the second. The refusal shows as the end of
    // b's stream, and a's must still answer.
    EXPECT_TRUE(b.client->WaitForDisconnect()->WaitFor(5s));
    EXPECT_TRUE(a.CheckAlive());
  }
  EXPECT_EQ(hub.Stop(), 0);
  EXPECT_NE(hub.Output().find("too many streams from one address"), std::string::npos);
}

TEST(HubProcess, RefusesBadFlags) {
  // In turn: a port that isn't a number, one above 65535, an unknown flag, a flag without its
  // value, a cap of zero and a negative cap.
  for (std::vector<std::string> args : {std::vector<std::string>{"--port", "abc"}, {"--port", "70000"},
                                        {"--colour", "blue"}, {"--port"}, {"--max-streams", "0"},
                                        {"--max-streams-per-address", "-1"}}) {
    HubProcess hub(args);
    // Port() stays 0 when the process never gets as far as listening, and the exit code 2 tells a
    // refused command line from the clean stop's 0.
    EXPECT_EQ(hub.Port(), 0);
    EXPECT_EQ(hub.Wait(), 2) << args[0];
  }
}

}  // namespace
}  // namespace hub_test

#endif
