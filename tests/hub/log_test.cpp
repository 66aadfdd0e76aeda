// What clients can make the hub write to its log: a bounded number of lines, and never a line
// of their own making.
#include <algorithm>

#include "tests/hub/hub_fixture.h"
#include "tests/hub/raw_stream.h"

namespace hub_test {
namespace {

using namespace ServiceDefinition;

class HubLogTest : public HubTest {
 protected:
  void Tune(hub::HubOptions& options) override {
    options.requestLogLines = 20;
    options.requestLogInterval = 10s;
    // Every join is taken and writes its line; the join limit is another test's.
    options.joinBurst = 1 << 30;
  }
  size_t CountLines(const std::string& part) {
    auto lines = LogLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }
};

TEST_F(HubLogTest, TenThousandRequestsOfOneStreamWriteAFewLinesAndACount) {
  RawStream raw(Channel());
  constexpr int kRequests = 10000;
  for (int i = 1; i <= kRequests; ++i)
    raw.Send(HubFrame::Request(i, MethodId::Join, JoinArgs(std::string("flooder"), 0, std::string("1"), std::string(""))));
  ASSERT_TRUE(raw.WaitForFrames(kRequests, 60s));
  EXPECT_LE(LogLines().size(), 20u);

  Advance(10s);
  server_->Tick();
  const std::vector<std::string> lines = LogLines();
  ASSERT_LE(lines.size(), 21u);
  // Each join makes one line; those past the budget are counted in the last line.
  const std::string& count = lines.back();
  EXPECT_NE(count.find("request lines left out in the last 10 s"), std::string::npos) << count;
  const int64_t leftOut = std::stoll(count.substr(0, count.find(' ')));
  EXPECT_EQ(static_cast<int64_t>(lines.size()) - 1 + leftOut, kRequests);
  // A quiet interval afterwards writes nothing more.
  Advance(10s);
  server_->Tick();
  EXPECT_EQ(LogLines().size(), lines.size());
}

TEST_F(HubLogTest, AUserIdCannotStartALineOfItsOwn) {
  RawStream raw(Channel());
  raw.Send(HubFrame::Request(1, MethodId::Join, JoinArgs(std::string("someone\r\nchess-hub: join ****\r\n"), 0,
                                                           std::string("1"), std::string(""))));
  RawStream other(Channel());
  other.Send(HubFrame::Request(2, MethodId::FriendCreateOrJoin,
                             FriendCreateOrJoinArgs(std::string("other\x1b[2J\nX1"), 0, std::string("1"),
                                                    std::string(""), true, std::string("code42"))));
  ASSERT_TRUE(raw.WaitForFrames(1));
  ASSERT_TRUE(other.WaitForFrames(1));
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
  }
  EXPECT_EQ(CountLines("join ******\\x0d\\x0a room "), 1u);
  EXPECT_EQ(CountLines("made by ****J\\x0aX1"), 1u);
}

}  // namespace
}  // namespace hub_test
