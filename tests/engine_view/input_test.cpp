#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
 protected:
  test_support::Harness h;
  test_support::InputScript script{h};
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
  std::vector<TouchPhase> seen;
  Input::PressTouch(0, {100, 200});
  ASSERT_EQ(Input::touchCount(), 1);
  seen.push_back(Input::GetTouch(0).phase);
  h.Step();
  seen.push_back(Input::GetTouch(0).phase);
  Input::MoveTouch(0, {110, 205});
  seen.push_back(Input::GetTouch(0).phase);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 5}));
  h.Step();
  Input::ReleaseTouch(0);
  seen.push_back(Input::GetTouch(0).phase);
  h.Step();
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchDrivesTheMouseButtonForOneFrameEachWay) {
  Input::PressTouch(3, {50, 60});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{50, 60, 0}));
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::PressTouch(4, {500, 600});  // a second finger leaves the pointer alone
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{50, 60, 0}));
  Input::ReleaseTouch(3);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReportedEvenAfterItLifts) {
  Input::SetMultiTouchEnabled(false);
  Input::PressTouch(0, {10, 10});
  Input::PressTouch(1, {20, 20});
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  h.Step();
  Input::ReleaseTouch(0);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);  // finger 1 landed while 0 was held: never reported
  Input::PressTouch(2, {30, 30});
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerCounts) {
  Input::PressTouch(0, {10, 10});
  Input::PressTouch(1, {20, 20});
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{20, 20}));
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
  int downs = 0;
  Input::SetBackKey(true);
  for (int i = 0; i < 3; ++i) {
    downs += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0;
    h.Step();
  }
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::SetBackKey(false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

// What one frame shows of the first touch and button 0, for traces across frames.
std::string FrameView() {
  std::string out;
  if (Input::touchCount() > 0) {
    engine::Touch t = Input::GetTouch(0);
    const char* phases[] = {"began", "moved", "still", "ended", "canceled"};
    out += std::string(phases[static_cast<int>(t.phase)]) + "@" + std::to_string(static_cast<int>(t.position.x)) + " ";
  }
  if (Input::GetMouseButtonDown(0)) out += "down ";
  if (Input::GetMouseButtonUp(0)) out += "up ";
  out += "mouse@" + std::to_string(static_cast<int>(Input::mousePosition().x));
  return out;
}

std::vector<std::string> Trace(test_support::Harness& h, int frames) {
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    seen.push_back(FrameView());
    h.Step();
  }
  return seen;
}

// Presses and releases that arrive together between two frames (a quick click, a touchpad tap)
// are spread over the following frames, so that no reader misses a press or a release.
TEST_F(InputTest, PressAndReleaseFedBeforeOneFrameShowOnSuccessiveFrames) {
  Input::PressTouch(0, {100, 5});
  Input::ReleaseTouch(0, {100, 5});
  EXPECT_EQ(Trace(h, 3), (std::vector<std::string>{"began@100 down mouse@100", "ended@100 up mouse@100", "mouse@100"}));

  Input::SetMouseButton(0, true, {7, 5});
  Input::SetMouseButton(0, false, {7, 5});
  EXPECT_EQ(Trace(h, 3), (std::vector<std::string>{"down mouse@7", "up mouse@7", "mouse@7"}));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, TwoTapsInOneFrameAreBothSeenInOrder) {
  Input::PressTouch(0, {100, 5});
  Input::ReleaseTouch(0, {100, 5});
  Input::SetMousePosition({150, 5});  // hover between the taps keeps its place in the order
  Input::PressTouch(0, {200, 5});
  Input::ReleaseTouch(0);
  EXPECT_EQ(Trace(h, 5), (std::vector<std::string>{"began@100 down mouse@100", "ended@100 up mouse@150",
                                                     "began@200 down mouse@200", "ended@200 up mouse@200",
                                                     "mouse@200"}));
}

TEST_F(InputTest, MoveRightAfterAPressWaitsSoThePressKeepsItsPlace) {
  Input::PressTouch(0, {100, 5});
  Input::MoveTouch(0, {130, 5});
  Input::MoveTouch(0, {160, 5});
  Input::ReleaseTouch(0);
  EXPECT_EQ(Trace(h, 3), (std::vector<std::string>{"began@100 down mouse@100", "ended@160 up mouse@160", "mouse@160"}));
  // Without a press in the same frame, moves and the release show at once, as before.
  Input::PressTouch(1, {10, 5});
  h.Step();
  Input::MoveTouch(1, {40, 5});
  Input::ReleaseTouch(1);
  EXPECT_EQ(FrameView(), "ended@40 up mouse@40");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 0}));
}

// The wheel's pinch: two fingers go down, hold still one frame (a reader takes the start
// distance), then spread by what was fed, and lift after a few quiet frames.
TEST_F(InputTest, PinchFeedSpreadsTwoFingersAndLiftsThem) {
  auto distance = [] { return Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position); };
  Input::FeedPinch({500, 500}, 30);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  float start = distance();
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(distance(), start);
  h.Step();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(distance(), start + 30);
  Input::FeedPinch({500, 500}, -50);
  EXPECT_FLOAT_EQ(distance(), start - 20);
  EXPECT_EQ(Input::GetTouch(0).type, engine::TouchType::Indirect);
  h.Step(20);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));  // a pinch is no press
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  script.Type("ab");
  EXPECT_EQ(Input::inputString(), "ab");
  h.Step();
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
