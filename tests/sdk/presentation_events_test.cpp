/*
 * Checks how the reports of an ad network become the events an app hears for one presentation.
 * Each test feeds a deliberately untidy sequence to PresentationEvents and compares the names
 * recorded. The second constructor argument tells a full-screen show, which ends once, from a
 * banner, which can open and close repeatedly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/ad_network.h"

namespace {

using sdk::PresentationEvents;

struct Heard {
  std::vector<std::string> lines;
  // The handlers capture this, so the Heard must stay in place and outlive the PresentationEvents
  // that holds them.
  PresentationEvents::Handlers Handlers() {
    PresentationEvents::Handlers h;
    h.opened = [this] { lines.push_back("opened"); };
    h.impression = [this] { lines.push_back("impression"); };
    h.clicked = [this] { lines.push_back("clicked"); };
    h.closed = [this] { lines.push_back("closed"); };
    h.paid = [this](const sdk::AdValue&) { lines.push_back("paid"); };
    h.rewarded = [this](const sdk::Reward&) { lines.push_back("rewarded"); };
    h.failedToOpen = [this](const sdk::AdError&) { lines.push_back("failed to open"); };
    return h;
  }
};

// Whatever a network reports, the app hears exactly one ending per full-screen show.
TEST(PresentationEvents, AFullScreenShowEndsOnceAndOpensAtMostOnce) {
  Heard a;
  PresentationEvents closedUnopened(1, true, a.Handlers());
  // A close with no opening before it is heard as a failure to open. That ends the show, so the
  // second close and the impression are silent.
  closedUnopened.Closed();
  closedUnopened.Closed();
  closedUnopened.Impression();
  EXPECT_EQ(a.lines, (std::vector<std::string>{"failed to open"}));

  Heard b;
  PresentationEvents failedAfterOpening(2, true, b.Handlers());
  failedAfterOpening.Opened();
  failedAfterOpening.Opened();
  // The app has already heard the opening, so this failure reaches it as a close. The reward comes
  // after the end and is dropped.
  failedAfterOpening.FailedToOpen({});
  failedAfterOpening.Rewarded({});
  EXPECT_EQ(b.lines, (std::vector<std::string>{"opened", "closed"}));

  Heard c;
  PresentationEvents detached(3, true, c.Handlers());
  detached.Opened();
  // Detaching ends the show without an event: over() becomes true and the close that follows goes
  // unheard.
  detached.Detach();
  detached.Closed();
  EXPECT_EQ(c.lines, (std::vector<std::string>{"opened"}));
  EXPECT_TRUE(detached.over());
}

// A banner stays up: opened and closed frame a click's page, as often as the player clicks.
TEST(PresentationEvents, ABannerFramesEachClickAndNeverFailsToOpen) {
  Heard h;
  PresentationEvents banner(1, false, h.Handlers());
  banner.Closed();  // nothing was open
  banner.Impression();
  banner.Clicked();
  banner.Opened();
  banner.Closed();
  banner.Opened();
  banner.Closed();
  banner.FailedToOpen({});
  EXPECT_FALSE(banner.over());
  EXPECT_EQ(h.lines, (std::vector<std::string>{"impression", "clicked", "opened", "closed", "opened", "closed"}));
}

}  // namespace
