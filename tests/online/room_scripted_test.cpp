// The Room against a scripted hub: what it sends, and how it takes replies the real hub would
// rarely give (errors, silence, nil packs, a false check-alive).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "tests/online/room_fixture.h"
#include "tests/online/scripted_hub.h"

using namespace ServiceDefinition;
using hub_test::ScriptedHub;
using room_test::RoomFixture;
using DisconnectType = Room::DisconnectType;

namespace {

// A request frame holds its message id at index 0 and its method id at index 1. The script reads
// both, since a reply has to quote the id it answers.
int32_t MethodOf(const std::string& frame) { return HubFrame::Read(frame).At(1).as<int32_t>(); }
int32_t MessageOf(const std::string& frame) { return HubFrame::Read(frame).At(0).as<int32_t>(); }

JoinResult Seated(int32_t seat, const std::string& name = "me") {
  return JoinResult(RoomMember(std::string("room-1"), seat, name, nullptr), seat == 0, false, std::string("host"));
}

int CountFrames(const std::vector<std::string>& frames, int32_t method) {
  int n = 0;
  for (auto& f : frames) n += MethodOf(f) == method;
  return n;
}

// Answers joins with a seat, check-alive with checkAlive, and ready with the pack (or nil).
struct FriendlyScript {
  // The script runs on gRPC's threads while the test flips these values, hence the atomics. The
  // two plain strings below have no such protection and must be set before the hub starts serving.
  std::atomic<bool> checkAlive{true};
  std::atomic<bool> nilPack{false};
  std::atomic<int> joinErrors{0};  // this many joins fail first
  std::string joinError = "room service down";
  std::string name = "me";

  // The returned function keeps a pointer to this object, so the object must outlive the hub. In
  // the fixture it does: the script is a member, and the hub is a local of the test body.
  ScriptedHub::Script Make() {
    return [this](const std::string& frame) -> std::vector<std::string> {
      const int32_t id = MessageOf(frame), method = MethodOf(frame);
      if (method == MethodId::Join || method == MethodId::FriendCreateOrJoin) {
        // fetch_sub returns the count before the decrement. With joinErrors = 1 the first join
        // sees 1 and fails, the second sees 0 and is seated; later joins take the count below zero
        // and succeed too.
        if (joinErrors.fetch_sub(1) > 0) return {HubFrame::Error(id, HubStatus::Internal, "", joinError)};
        return {HubFrame::Reply(id, method, Seated(1, name))};
      }
      if (method == MethodId::CheckAlive) return {HubFrame::Reply(id, method, checkAlive.load())};
      if (method == MethodId::Ready) {
        // An empty optional still travels as a successful reply, so the Room sees a nil pack and
        // not an error.
        if (nilPack) return {HubFrame::Reply(id, method, std::optional<GamePack>())};
        GamePack pack(KyokuState::Ready, 30.0f,
                      std::vector<RoomMember>{RoomMember(std::string("room-1"), 0, std::string("a"), nullptr),
                                              RoomMember(std::string("room-1"), 1, std::string("b"), nullptr)});
        return {HubFrame::Reply(id, method, std::optional<GamePack>(pack))};
      }
      // Any other method is answered with a plain true, so calls such as leaving do not hang.
      return {HubFrame::Reply(id, method, true)};
    };
  }
};

class RoomScriptedTest : public testing::Test {
 protected:
  // The hub must already be listening, as its port is read here. Joined only requires the join
  // task to finish, not to succeed, so tests of failing joins can use this as well.
  void Start(ScriptedHub& hub) {
    f.PointAt(hub.port());
    f.Joined(false);
  }
  // One check-alive push answered, so the keep-alive watch is armed.
  void Pinged(ScriptedHub& hub) {
    // Send goes to the newest stream, so a Room must be connected first. The Room answers the push
    // with a CheckAlive call, and the reply to that call sets the date waited for below.
    hub.Send(HubFrame::Push(MethodId::OnCheckAlive));
    ASSERT_TRUE(f.StepUntil([&] { return f.room->LastCheckAliveDate().has_value(); }));
  }
  RoomFixture f;
  FriendlyScript script;
};

TEST_F(RoomScriptedTest, ThreeFailedJoinsPublishOneErrorAndLeaveSixLogLines) {
  // Far more errors than attempts: the fixture's RunJoinRetryMax of 2 allows tries 0, 1 and 2, so
  // no join gets through.
  script.joinErrors = 100;
  ScriptedHub hub(script.Make());
  Start(hub);
  f.harness.Step(2);
  EXPECT_EQ(f.published.Count(DisconnectType::Error), 1);
  EXPECT_TRUE(f.published.joins.empty());
  EXPECT_EQ(CountFrames(hub.WaitForFrames(3), MethodId::Join), 3);
  const std::string text = OnlineLog::GetLogText();
  // Two lines for each of the three failed tries. The next test, with one failure and then a
  // success, expects two in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
  for (int attempt = 0; attempt < 3; ++attempt)
    EXPECT_NE(text.find("RunJoin tryCount = " + std::to_string(attempt)), std::string::npos);
  EXPECT_NE(text.find("room service down"), std::string::npos);
}

TEST_F(RoomScriptedTest, TheHubsTextsReachTheLogsEscaped) {
  script.joinErrors = 1;
  // Written raw, the part after the line break would read as a log line of its own. The line count
  // below would then be higher than two.
  script.joinError = "down\r\n2027/01/01 00:00:00 forged";
  script.name = "me\nJoinSuccess";
  ScriptedHub hub(script.Make());
  Start(hub);
  ASSERT_EQ(f.published.joins.size(), 1u);
  const std::string text = OnlineLog::GetLogText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("down\\x0d\\x0a2027/01/01 00:00:00 forged"), std::string::npos) << text;
  // The first line break is the Room's own; the one inside the name must show up as \x0a.
  EXPECT_TRUE(f.log.Contains("JoinSuccess\nRoomId = room-1, PlayerId = 1, Name = me\\x0aJoinSuccess"));
}

TEST_F(RoomScriptedTest, AJoinThatFailsOnceSucceedsOnANewUserAndChannel) {
  script.joinErrors = 1;
  ScriptedHub hub(script.Make());
  Start(hub);
  EXPECT_EQ(f.published.joins.size(), 1u);
  EXPECT_EQ(f.published.Count(DisconnectType::Error), 0);
  EXPECT_EQ(f.room->user->roomMember.PlayerId, 1);
  EXPECT_EQ(f.log.Count("Create "), 2);
  int released = 0;  // the retry released the first channel
  // Compares the whole text, so a "ShutdownEnd" entry is not counted as a release.
  for (auto& e : f.log.entries()) released += e.text == "Shutdown";
  EXPECT_EQ(released, 1) << OnlineLog::GetLogText();
}

TEST_F(RoomScriptedTest, AHubThatNeverAnswersAJoinEndsInErrorAfterTheDeadlines) {
  // With a null script the hub records frames and sends nothing back, so only the Room's own
  // deadlines can end a try.
  ScriptedHub hub(nullptr);
  f.PointAt(hub.port());
  ASSERT_TRUE(f.room->SetIsFriend(false));
  ASSERT_TRUE(f.Finish(f.room->SetUp()));
  const double start = f.harness.clock().Now();
  auto join = f.room->RunJoin(false, false, false, "", 0);
  // This limit of 60 is in real seconds, while the waiting time checked below is read from the
  // fake clock.
  ASSERT_TRUE(f.StepUntil([&] { return join.isDone(); }, 60));
  f.harness.Step();
  EXPECT_EQ(f.published.Count(DisconnectType::Error), 1);
  const double waited = f.harness.clock().Now() - start;
  // Three tries each run into the join deadline, with a second of slack. The upper bound also
  // grants each try a full connect deadline.
  EXPECT_GE(waited, 3 * Room::JoinDeadline - 1);
  EXPECT_LT(waited, 3 * (Room::JoinDeadline + Room::ConnectDeadline));
  EXPECT_NE(OnlineLog::GetLogText().find("no reply within"), std::string::npos);
}

TEST_F(RoomScriptedTest, AFalseCheckAliveIsReportedAndStillArmsTheWatch) {
  script.checkAlive = false;
  ScriptedHub hub(script.Make());
  // Pinged waits for the check-alive date, so it passes only if a false answer sets that date too.
  Start(hub);
  Pinged(hub);
  ASSERT_TRUE(f.StepUntil([&] { return f.published.Count(DisconnectType::CheckAliveFalse) == 1; }));
  EXPECT_TRUE(f.log.Contains("CheckAlive = false"));
  EXPECT_FALSE(f.published.offMainThread);
}

TEST_F(RoomScriptedTest, ReadyPublishesOnlyARequestedPack) {
  ScriptedHub hub(script.Make());
  Start(hub);
  ASSERT_TRUE(f.Finish(f.room->Ready(false)));
  script.nilPack = true;
  ASSERT_TRUE(f.Finish(f.room->Ready(true)));
  f.harness.Step(2);
  EXPECT_TRUE(f.published.packs.empty());
  // The join and two Ready calls make three frames. Finding two Ready frames shows that
  // Ready(false) does reach the hub and only its pack is held back.
  EXPECT_EQ(CountFrames(hub.WaitForFrames(3), MethodId::Ready), 2);

  script.nilPack = false;
  ASSERT_TRUE(f.Finish(f.room->Ready(true)));
  f.harness.Step();
  ASSERT_EQ(f.published.packs.size(), 1u);
  EXPECT_EQ(Room::GetPlayerId(f.published.packs[0].Members()), 1);
  // A list with seat 0 alone yields -1, not some default seat.
  EXPECT_EQ(Room::GetPlayerId(std::vector<RoomMember>{RoomMember(std::string("r"), 0, std::string("a"), nullptr)}),
            -1);
}

TEST_F(RoomScriptedTest, MemberListPushesWithoutAListAreIgnored) {
  ScriptedHub hub(script.Make());
  Start(hub);
  // Each pair sends a response with no list, then one with an empty list. Only one of each pair
  // may be published, so an empty list counts as a list.
  hub.Send(HubFrame::Push(MethodId::OnJoin, JoinResponse(std::nullopt)));
  hub.Send(HubFrame::Push(MethodId::OnJoin, JoinResponse(std::vector<RoomMember>{})));
  hub.Send(HubFrame::Push(MethodId::OnAct, ActResponse(std::nullopt, std::nullopt)));
  hub.Send(HubFrame::Push(MethodId::OnAct, ActResponse(std::vector<RoomMember>{}, std::nullopt)));
  ASSERT_TRUE(f.StepUntil([&] { return f.published.memberLists.size() == 1 && f.published.acts.size() == 1; }));
  // Extra frames give a wrongly accepted push time to appear and raise a count to two.
  f.harness.Step(5);
  EXPECT_EQ(f.published.memberLists.size(), 1u);
  EXPECT_EQ(f.published.acts.size(), 1u);
}

// The keep-alive watch after the last reply: how long the silence lasted, and the limit.
struct SilenceCase {
  const char* name;
  // In seconds, like the silence; a limit of 0 turns the watch off.
  float limit;
  float silence;
  bool reported;
};

class KeepAliveWatchTest : public RoomScriptedTest, public testing::WithParamInterface<SilenceCase> {};

TEST_P(KeepAliveWatchTest, ReportsOnlyASilenceLongerThanTheLimit) {
  ScriptedHub hub(script.Make());
  Start(hub);
  // Replaces the fixture's 10 s before the ping that arms the watch.
  OnlineGameParameter::FRCheckAlive = GetParam().limit;
  Pinged(hub);
  f.harness.SetFrameTime(0.25f);  // quarter seconds, so the reply and the ticks line up exactly
  // At a quarter second a frame, 9 s are 36 frames and 11 s are 44, with no rounding to blur the
  // limit.
  f.harness.StepSeconds(GetParam().silence);
  // A report made in the last frame reaches the main-thread subscriber one frame later.
  f.harness.Step();
  EXPECT_EQ(f.published.Count(DisconnectType::CheckAliveDelay) > 0, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Silences, KeepAliveWatchTest,
                         testing::Values(SilenceCase{"NineSeconds", 10, 9, false},
                                         SilenceCase{"ElevenSeconds", 10, 11, true},
                                         SilenceCase{"WatchOff", 0, 30, false}),
                         [](const testing::TestParamInfo<SilenceCase>& info) { return info.param.name; });

TEST_F(RoomScriptedTest, WithoutAnyReplyTheWatchNeverReports) {
  ScriptedHub hub(script.Make());
  Start(hub);
  // Three times the limit, but no ping was sent, so there is no last reply to measure from.
  f.harness.StepSeconds(30);
  EXPECT_EQ(f.published.Count(DisconnectType::CheckAliveDelay), 0);
}

TEST_F(RoomScriptedTest, AReleasedReadyChannelIsDroppedAtTheFifthCheck) {
  ScriptedHub hub(script.Make());
  f.PointAt(hub.port());
  ASSERT_TRUE(f.room->SetIsFriend(false));
  ASSERT_TRUE(f.Finish(f.room->SetUp()));
  // This extra reference keeps the first channel alive after Connect replaces it, so the test
  // decides when it is released.
  auto first = f.room->channel;
  ASSERT_TRUE(f.Finish(f.room->Connect()));  // a new channel; the old one winds down
  EXPECT_NE(f.room->channel, first);
  const double released = f.harness.clock().Now();
  first.reset();
  ASSERT_TRUE(f.StepUntil([&] { return f.log.Contains("ShutdownEnd"); }));
  const double after = f.harness.clock().Now() - released;
  EXPECT_GT(after, 3.5);
  EXPECT_LT(after, 5.5);
}

}  // namespace
