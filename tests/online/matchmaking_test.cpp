// Matchmaking as two players meet it: the game on its title screen against the real hub and
// back-end, the other player a bare hub client on its own thread.
#include <gtest/gtest.h>

#include <atomic>

#include "online/room.h"
#include "play/change_result_ui.h"
#include "services/backend/database.h"
#include "servicekit/message_pack_serializer.h"
#include "tests/online/matchmaking_fixture.h"
#include "tests/online/scripted_hub.h"
#include "tests/servicekit/rest_test_env.h"

using matchmaking_test::Connect;
using matchmaking_test::MatchmakingTest;

namespace {

// One match record read back for checking. The default -1 for isFriend differs from the 0 expected
// for a random match, so an unfilled row cannot pass as one.
struct NetPlayRow {
  std::string id1, id2;
  int64_t isFriend = -1;
};

// Reads the records straight from the database file in the back-end's directory, through a
// connection of its own rather than the store. A NULL id comes out as "?", so a missing value
// stays apart from text that was really stored.
std::vector<NetPlayRow> NetPlayRows(const std::filesystem::path& dir) {
  backend::Database db((dir / "backend.sqlite3").string());
  auto rows = db.Prepare("SELECT generate_id_1, generate_id_2, friend FROM hst_net_play");
  std::vector<NetPlayRow> out;
  while (rows.Step()) out.push_back({rows.Text(0).value_or("?"), rows.Text(1).value_or("?"), rows.Int(2)});
  return out;
}

// Builds the member list a hub would push, one member for each seat in the given order. The
// members share the room id "room" and differ only in PlayerId, and a seat of -1 is an entry that
// holds no place in the match.
ServiceDefinition::JoinResponse Members(std::vector<int32_t> seats) {
  std::vector<ServiceDefinition::RoomMember> members;
  for (int32_t seat : seats) {
    auto m = ServiceDefinition::RoomMember::Create(std::string("room"));
    m.PlayerId = seat;
    members.push_back(m);
  }
  return ServiceDefinition::JoinResponse(std::move(members));
}

class EntryTest : public MatchmakingTest {
 protected:
  // The random-match button, as the online screen holds it.
  void PressRandomMatch() {
    // A fresh button object is made at each press, so the helper works in whatever scene is active
    // and needs no online screen to be open.
    auto* button = engine::GameObject::Create("RandomMatch")->AddComponent<ChooseNetPlay>();
    button->NetworkPlay();
  }
  // The friend-room screen with the code typed into the field of the chosen action.
  void PressFriendMatch(bool create, const std::string& code) {
    // Only the input field of the chosen action gets assigned, so the action must read its own
    // field and not the one of the other action.
    auto* screen = engine::GameObject::Create("FriendMatch")->AddComponent<FriendMatchManager>();
    auto* field = engine::GameObject::Create("CodeField")->AddComponent<engine::InputField>();
    field->SetText(code);
    (create ? screen->createInputField : screen->findInputField) = field;
    if (create) {
      screen->CreateFriendMatch();
    } else {
      screen->FindFriendMatch();
    }
  }
  // Brings the room to the point where it has a date for the last keep-alive, which the lost-hub
  // tests need before they stop the server. They then step 11 seconds, past the 10 that the
  // fixture sets as FRCheckAlive.
  void ArmKeepAlive() {
    Advance(std::chrono::seconds(3));
    server_->Tick();
    ASSERT_TRUE(Serve([] { return Room::Instance()->LastCheckAliveDate().has_value(); }));
  }
};

// --- pairing ---

struct PairingCase {
  const char* name;
  bool friendMatch;
};

class PairingTest : public EntryTest, public testing::WithParamInterface<PairingCase> {};

// The host goes through two controllers: one for the game played while waiting and, once the
// second player has joined, another for the match. The same steps hold for a random match and for
// a friend code.
TEST_P(PairingTest, TheFirstWaitsInGameAndBothPlayOnceTheSecondJoins) {
  const PairingCase& c = GetParam();
  BootTitle();
  if (c.friendMatch) {
    PressFriendMatch(true, "QWE123");
  } else {
    PressRandomMatch();
  }
  harness->Step(2);
  EXPECT_TRUE(Loading());

  // Host: into "Game" while still waiting, where the controller plays in its waiting mode.
  ASSERT_TRUE(InGameWith(Connect::WaitMatching));
  // Kept so that the canvas can be watched on this controller and its address compared with the
  // one that plays the match.
  PieceManager* waiting = Controller();
  EXPECT_TRUE(nm->isHost);
  EXPECT_TRUE(waiting->netWaiting);
  EXPECT_EQ(PieceManager::WaitingInstance, waiting);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(nm->isFriendMatch, c.friendMatch);

  hub_test::Player& bob = NewPlayer("bob");
  // Capturing locals by reference works here because PeerDoes returns only after the join on the
  // other thread has finished.
  PeerDoes([&] { return c.friendMatch ? bob.Friend(false, "QWE123") : bob.Join(); });
  ASSERT_TRUE(Serve([&] { return waiting->matchingCanvas && waiting->matchingCanvas->activeSelf(); }));
  EXPECT_TRUE(nm->matchingEnd);
  EXPECT_EQ(nm->connectType, Connect::WaitMatching);  // the canvas shows for a second first

  ExpectOnlineGame(bob);
  // Only the addresses are compared. The match has a controller of its own by now, so waiting
  // should not be dereferenced from here on.
  EXPECT_NE(Controller(), waiting);
  harness->Step(30);
  EXPECT_EQ(NetPlayRecords(), 0);  // the guest posts the match record, not the host
}

INSTANTIATE_TEST_SUITE_P(Kinds, PairingTest,
                         testing::Values(PairingCase{"Random", false}, PairingCase{"FriendCode", true}),
                         [](const testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

// The peer joins first and so opens the room, which makes the game the guest: it goes straight to
// Matching without the waiting game, and posting the record falls to it.
TEST_F(EntryTest, TheGuestPlaysAtOncePostsOneRecordAndKeepsItsRoomOnDisconnect) {
  BootTitle();
  hub_test::Player& bob = NewPlayer("bob");
  PeerDoes([&] { return bob.Join(); });
  PressRandomMatch();

  ExpectOnlineGame(bob);
  EXPECT_FALSE(nm->isHost);
  // Waits for at least one record, not exactly one. The 60 frames that follow give a second post
  // time to arrive, and the row count then catches it.
  ASSERT_TRUE(Serve([&] { return NetPlayRecords() >= 1; }));
  harness->Step(60);
  auto rows = NetPlayRows(backend.dir);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id1, userId);
  EXPECT_EQ(rows[0].id2, "");
  EXPECT_EQ(rows[0].isFriend, 0);

  // A made match is left by the result panel's leave answer, so Disconnect does not call Leave.
  nm->Disconnect();
  harness->Step(30);
  EXPECT_EQ(nm->connectType, Connect::None);
  // Leaving clears the room id, as the test of a waiting host shows, so an id that is still set
  // after 30 frames means no leave went through.
  EXPECT_FALSE(Room::Instance()->user->roomMember.RoomId.value_or("").empty());
}

TEST_F(EntryTest, DisconnectWhileWaitingLeavesTheRoom) {
  BootTitle();
  PressRandomMatch();
  ASSERT_TRUE(InGameWith(Connect::WaitMatching));
  // The state drops within this call, before a frame is stepped, while the leave itself still has
  // to travel to the hub. That is why the state is checked at once and the room id only after a
  // wait.
  nm->Disconnect();
  EXPECT_EQ(nm->connectType, Connect::None);
  EXPECT_FALSE(nm->isHost);
  // The overlay covers the leave call and goes once the hub has answered.
  harness->Step();
  EXPECT_TRUE(Loading());
  // Both conditions sit in one wait because the cleared room id and the hidden overlay need not
  // come in the same frame.
  ASSERT_TRUE(Serve([&] { return Room::Instance()->user->roomMember.RoomId.value_or("").empty() && !Loading(); }));
}

TEST_F(EntryTest, AJoinGivenUpBeforeItsReplyStartsNoMatch) {
  BootTitle();
  // Counts the replies that reach the main thread. Without it the test could pass merely because
  // the join was never answered; the subscription comes before the press so that no reply is
  // missed.
  int replies = 0;
  Room* room = Room::Instance();
  room->joinSubject.ObserveOnMainThread()
      .Subscribe([&replies](const ServiceDefinition::JoinResult&) { ++replies; })
      .AddTo(room);
  PressRandomMatch();
  // No frame is stepped between the press and this call, so the join is given up before its reply
  // can be handled on the main thread.
  nm->Disconnect();
  ASSERT_TRUE(Serve([&] { return replies == 1; }));
  ASSERT_TRUE(Serve([&] { return !room->IsConnectEnd(); }));  // the seat is given back
  // A match started by mistake would need frames to load its scene, so 120 of them pass before the
  // title is expected to be still active.
  harness->Step(120);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kTitle);
  EXPECT_EQ(nm->connectType, Connect::None);
  EXPECT_FALSE(nm->matchSuccess);
}

// A hub client that fails as it is let go, so the transport reset at the start of a join throws.
class FailingDisposal : public ServiceDefinition::IRoomHub {
 public:
  template <class T>
  using Call = std::shared_ptr<ServiceDefinition::HubCall<T>>;
  using Text = ServiceDefinition::Text;
  // The calls return null because the test never gets as far as using one: the join fails earlier,
  // in DisposeAsync.
  Call<ServiceDefinition::JoinResult> Join(Text, int32_t, Text, Text) override { return nullptr; }
  Call<ServiceDefinition::JoinResult> FriendCreateOrJoin(Text, int32_t, Text, Text, bool, Text) override {
    return nullptr;
  }
  Call<bool> Leave(Text, Text, int32_t) override { return nullptr; }
  Call<std::optional<ServiceDefinition::GamePack>> Ready(Text, Text, int32_t, bool) override { return nullptr; }
  Call<bool> CheckAlive(Text, int32_t) override { return nullptr; }
  Call<bool> Act(Text, Text, int32_t, std::optional<Chess::Command>) override { return nullptr; }
  IRoomHub& FireAndForget() override { return *this; }
  // Throws from the call itself instead of returning a signal that fails later. The text reappears
  // at the end of the log line the test looks for.
  std::shared_ptr<ServiceDefinition::HubSignal> DisposeAsync() override { throw std::runtime_error("dispose failed"); }
  std::shared_ptr<ServiceDefinition::HubSignal> WaitForDisconnect() override { return nullptr; }
};

TEST_F(EntryTest, AnErrorInTheJoinLeavesTheStateOfflineWithALogLine) {
  BootTitle();
  Room* room = Room::Instance();
  // A user with a client, together with a channel, makes the room look as if it had an earlier
  // connection. The join then has something to dispose of, which is where the error arises.
  room->user = std::make_shared<Room::User>();
  room->user->client = std::make_shared<FailingDisposal>();
  room->channel = net::CreatePlaintextChannel("127.0.0.1", port_);
  PressRandomMatch();
  ASSERT_TRUE(Serve([&] { return nm->connectType == Connect::None; }));
  harness->Step(3);
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(log.Contains("the join ended with an error: dispose failed"));
  // Lets go of the failing client before the tear-down, so a later wind-down of the room does not
  // run into its throwing DisposeAsync.
  room->user.reset();
}

// --- joins that end without a match ---

struct FailedJoinCase {
  const char* name;
  enum { NotFound, CodeInUse, HubDown } kind;
};

class FailedJoinTest : public EntryTest, public testing::WithParamInterface<FailedJoinCase> {};

TEST_P(FailedJoinTest, TheStateIsOfflineAgainAndTheNextGameIsOrdinary) {
  const FailedJoinCase& c = GetParam();
  BootTitle();
  if (c.kind == FailedJoinCase::CodeInUse) {
    // The peer opens a room under the same code first, so the game's own attempt to create it
    // collides.
    hub_test::Player& bob = NewPlayer("bob");
    PeerDoes([&] { return bob.Friend(true, "ZXC789"); });
  }
  if (c.kind == FailedJoinCase::HubDown) {
    // The temporary hub is destroyed at the end of this statement, which leaves a port number that
    // was just free to bind and now has no listener behind it.
    int closed = hub_test::ScriptedHub(nullptr).port();
    ASSERT_TRUE(Tarvo::Url::UseHub("127.0.0.1:" + std::to_string(closed)));
    PressRandomMatch();
  } else {
    // CodeInUse passes true and creates a room under the taken code. NotFound passes false and
    // looks for a code under which no room was opened.
    PressFriendMatch(c.kind == FailedJoinCase::CodeInUse, "ZXC789");
  }
  harness->Step(2);
  // The state is None before the press as well, so WaitMatching has to be seen first; otherwise
  // the wait below could succeed without a join having started.
  ASSERT_EQ(nm->connectType, Connect::WaitMatching);
  // Twice the default wait, which leaves the join time to give up on a hub that does not answer.
  ASSERT_TRUE(Serve([&] { return nm->connectType == Connect::None; }, 40));
  harness->Step(3);
  EXPECT_FALSE(Loading());
  const bool panel = c.kind != FailedJoinCase::HubDown;
  // When the panel is up, exactly one of its two texts may be active, so both are checked against
  // the kind of failure.
  EXPECT_EQ(nm->friendMatchError->activeSelf(), panel);
  if (panel) {
    EXPECT_EQ(nm->samePasswordText->activeSelf(), c.kind == FailedJoinCase::CodeInUse);
    EXPECT_EQ(nm->notFindText->activeSelf(), c.kind == FailedJoinCase::NotFound);
  }
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kTitle);

  // Loads the game directly, as an offline start would. A leftover WaitMatching or Matching state
  // would show here as netWaiting or netPlay on the new controller.
  ASSERT_TRUE(harness->LoadScene(scenes::kGame));
  ASSERT_NE(Controller(), nullptr);
  EXPECT_FALSE(Controller()->netWaiting);
  EXPECT_FALSE(Controller()->netPlay);
}

INSTANTIATE_TEST_SUITE_P(Ends, FailedJoinTest,
                         testing::Values(FailedJoinCase{"FriendCodeNotFound", FailedJoinCase::NotFound},
                                         FailedJoinCase{"FriendCodeInUse", FailedJoinCase::CodeInUse},
                                         FailedJoinCase{"HubDown", FailedJoinCase::HubDown}),
                         [](const testing::TestParamInfo<FailedJoinCase>& info) { return info.param.name; });

struct CodeCase {
  const char* name;
  bool create;
  const char* code;
  bool joins;
};

class FriendCodeTest : public EntryTest, public testing::WithParamInterface<CodeCase> {};

// The length is counted in characters, not bytes. Five kana take 15 bytes in UTF-8 and are still
// refused, while six kana take 18 bytes and are accepted.
TEST_P(FriendCodeTest, OnlyACodeOfSixCharactersStartsTheJoin) {
  const CodeCase& c = GetParam();
  BootTitle();
  // A marker value: a join that starts sets it back to 0, and a refused code must leave the 4 in
  // place.
  PieceManager::LoadKifuNo = 4;
  PressFriendMatch(c.create, c.code);
  harness->Step(2);
  EXPECT_EQ(nm->connectType, c.joins ? Connect::WaitMatching : Connect::None);
  EXPECT_EQ(Loading(), c.joins);
  EXPECT_EQ(PieceManager::LoadKifuNo, c.joins ? 0 : 4);
  if (!c.joins) {
    // A refused code must stop before the room is touched, so not even a user object exists.
    EXPECT_EQ(Room::Instance()->user, nullptr);
  }
  // The result is dropped on purpose, as the checks are done. For a refused code the overlay is
  // down already and the wait returns at once.
  Serve([&] { return !Loading(); });  // let a started join settle
}

INSTANTIATE_TEST_SUITE_P(Codes, FriendCodeTest,
                         testing::Values(CodeCase{"FiveToCreate", true, "ABCDE", false},
                                         CodeCase{"FiveToFind", false, "ABCDE", false},
                                         CodeCase{"FiveKanaToCreate", true, "あいうえお", false},
                                         CodeCase{"SixToCreate", true, "ABCDEF", true},
                                         CodeCase{"SixKanaToFind", false, "あいうえおか", true}),
                         [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

// --- the member list ---

struct MemberCase {
  const char* name;
  std::vector<int32_t> seats;
  bool made;
};

class MemberListTest : public EntryTest, public testing::WithParamInterface<MemberCase> {};

// With {1, 0} the first list makes the match and clears "earlier"; the second list must not clear
// again, so "later" stays. With {0, -1} the first list changes nothing, and it is the second one
// that makes the match and clears "later".
TEST_P(MemberListTest, TwoSeatedPlayersMakeTheMatchAndResetTheLogOnce) {
  const MemberCase& c = GetParam();
  BootTitle();
  OnlineLog::Add("earlier", 0, false);
  // The list is fed into the room's subject by hand, so no join and no second player are needed.
  Room::Instance()->onJoinSubject.OnNext(Members(c.seats));
  harness->Step(2);
  EXPECT_EQ(nm->matchingEnd, c.made);
  EXPECT_EQ(OnlineLog::GetLogText().empty(), c.made);

  OnlineLog::Add("later", 0, false);
  Room::Instance()->onJoinSubject.OnNext(Members({0, 1}));
  harness->Step(2);
  EXPECT_TRUE(nm->matchingEnd);
  EXPECT_EQ(OnlineLog::GetLogText().find("later") != std::string::npos, c.made);
}

// The pair {1, 0} shows that the order of seats does not matter, and {-1, -1} that two entries
// without a seat do not count as two players.
INSTANTIATE_TEST_SUITE_P(Lists, MemberListTest,
                         testing::Values(MemberCase{"OnePlayer", {0}, false}, MemberCase{"EmptySeat", {0, -1}, false},
                                         MemberCase{"NoSeats", {-1, -1}, false},
                                         MemberCase{"TwoPlayers", {1, 0}, true}),
                         [](const testing::TestParamInfo<MemberCase>& info) { return info.param.name; });

// --- transport failures ---

TEST_F(EntryTest, ALostHubAfterTheMatchEndsTheGameAsALoss) {
  BootTitle();
  hub_test::Player& bob = NewPlayer("bob");
  PeerDoes([&] { return bob.Join(); });
  PressRandomMatch();
  ExpectOnlineGame(bob);
  // ExpectOnlineGame does not look at matchingEnd, so it is waited for here before the connection
  // is cut.
  ASSERT_TRUE(Serve([&] { return nm->matchingEnd; }));
  PieceManager* pm = Controller();

  ArmKeepAlive();
  server_->Stop();
  // Eleven seconds without an answer exceed the 10 of FRCheckAlive, counted from the keep-alive
  // armed above.
  harness->StepSeconds(11);
  ASSERT_TRUE(Serve([&] { return pm->gameSet; }));
  EXPECT_TRUE(pm->netDisconnect);
  EXPECT_FALSE(pm->playerWin);
  EXPECT_EQ(nm->connectType, Connect::None);
}

TEST_F(EntryTest, AWaitingHostWhoseRoomDiesIsToldAndStopsWaiting) {
  BootTitle();
  PressRandomMatch();
  ASSERT_TRUE(InGameWith(Connect::WaitMatching));
  PieceManager* waiting = Controller();
  ChangeResultUI* panel = waiting->changeResultUI.get();
  ASSERT_NE(panel, nullptr);
  // Where the panel has no dialog yet, a hidden one is supplied, so that its becoming active can
  // be observed.
  if (!panel->retryDialog) {
    panel->retryDialog = engine::GameObject::Create("RetryDialog");
    panel->retryDialog->SetActive(false);
  }

  ArmKeepAlive();
  server_->Stop();
  harness->StepSeconds(11);
  ASSERT_TRUE(Serve([&] { return nm->connectType == Connect::None; }));
  // Leaves enough frames for a scene load to finish, so that the unchanged controller checked
  // below really means none took place.
  harness->Step(90);
  EXPECT_TRUE(panel->retryDialog->activeSelf());
  EXPECT_FALSE(waiting->waitingDialog->activeSelf());
  EXPECT_FALSE(nm->isHost);
  EXPECT_EQ(Controller(), waiting);  // no reload into a match that cannot come
  EXPECT_FALSE(Loading());
}

TEST_F(EntryTest, WithoutAServerForTheKindOfMatchTheButtonsDoNothing) {
  BootTitle();
  // Has to follow BootTitle, because the back-end's reply received there would replace this value.
  NetworkManagerCustom::OnlineJsonData.emplace();  // a reply that names no server of either kind
  PressRandomMatch();
  PressFriendMatch(true, "QWE123");
  PressFriendMatch(false, "QWE123");
  harness->Step(3);
  EXPECT_EQ(nm->connectType, Connect::None);
  EXPECT_FALSE(Loading());
  // A null channel shows that the presses ended before any connection to a hub was prepared, not
  // just that a join failed.
  EXPECT_EQ(Room::Instance()->channel, nullptr);
}

// --- start-up ---

TEST_F(EntryTest, ALaterInstanceStaysInertAndOnlyTheFirstSurvivesSceneLoads) {
  BootTitle();
  // The start-up winds down any earlier connection; the wind-down starts on a worker.
  EXPECT_TRUE(harness->StepUntilWithWorkers([&] { return log.Contains("Shutdown"); }));
  // Created once the first one holds Instance, so it must neither take that over nor subscribe to
  // anything.
  NetworkManagerCustom* second = AddMatchmaker("SecondManager");
  harness->Step(3);
  EXPECT_EQ(NetworkManagerCustom::Instance.get(), nm);
  EXPECT_FALSE(second->objectSubject.HasObservers());
  // The references are taken before the load because they can tell a destroyed object from a
  // living one, which the raw pointers cannot.
  engine::Ref<NetworkManagerCustom> first(nm), later(second);
  ASSERT_TRUE(harness->LoadScene(scenes::kGame));
  EXPECT_TRUE(first);
  EXPECT_FALSE(later);
}

}  // namespace

// GetOnline against a stand-in back-end that counts what reaches it.
class GetOnlineTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pattern matches every path, so any post is counted whichever address it goes to. The
    // handler runs on the server's own thread, hence the atomic counter.
    stub.server().Post(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(reply, "application/octet-stream");
    });
    stub.Start();
    // Drops the Url instance left by an earlier test before the stub's address is set, and
    // TearDown drops it again so the address does not outlive the stub.
    Tarvo::Url::SetInstance(nullptr);
    ASSERT_TRUE(Tarvo::Url::UseBackend(stub.base()));
    NetworkManagerCustom::OnlineJsonData.reset();
  }
  void TearDown() override {
    NetworkManagerCustom::OnlineJsonData.reset();
    Tarvo::Url::SetInstance(nullptr);
  }
  // Serializes a reply in the format the game reads. Both kinds of match get the same server
  // number, so one number identifies the whole reply.
  static std::string Reply(std::optional<std::string> error, int32_t serverNo) {
    OnlineJson r(std::move(error));
    r.serverNo = serverNo;
    r.friendServerNo = serverNo;
    return MessagePackSerializer::Serialize(r);
  }

  rest_test::Env env;
  rest_test::StubServer stub;
  std::atomic<int> requests{0};
  std::string reply;
};

// Each case starts from a stored reply with server number 9. A good reply replaces it with 4; the
// error reply carries 5, so storing it by mistake would show as 5 instead of 9.
TEST_F(GetOnlineTest, AnswersOnceAndStoresOnlyAGoodReply) {
  struct Case {
    const char* name;
    std::string userId;
    std::string reply;
    int requests;
    bool result;
    int32_t storedServer;  // 0: the earlier reply is kept
  };
  const std::vector<Case> cases = {
      {"no user id yet", "", Reply(std::string(""), 4), 0, false, 0},
      {"good reply", "abc", Reply(std::string(""), 4), 1, true, 4},
      {"error text", "abc", Reply(std::string("closed"), 5), 1, false, 0},
      {"garbage", "abc", "\xc1", 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineJson earlier;
    earlier.serverNo = 9;
    NetworkManagerCustom::OnlineJsonData = earlier;
    Tarvo::User::SetGenerateId(c.userId);
    reply = c.reply;
    requests = 0;
    int calls = 0;
    bool result = false;
    NetworkManagerCustom::GetOnline([&](bool r) {
      ++calls;
      result = r;
    });
    env.StepUntil([&] { return calls > 0; });
    // Further frames after the first callback, so that a second one would be counted.
    env.harness.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.result);
    // Without a user id no request goes out, yet the callback must still come, with false.
    EXPECT_EQ(requests.load(), c.requests);
    ASSERT_TRUE(NetworkManagerCustom::OnlineJsonData);
    EXPECT_EQ(NetworkManagerCustom::OnlineJsonData->serverNo, c.storedServer ? c.storedServer : 9);
  }
}
