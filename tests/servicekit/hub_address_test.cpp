// The hub address of the game's command line, and where it leads: every hub server number the
// back-end names becomes that one address.
#include "servicekit/hub_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "servicekit/url.h"

namespace {

using Case = std::tuple<const char*, const char*, bool>;
class HubAddressTest : public ::testing::TestWithParam<Case> {};

TEST_P(HubAddressTest, OnlyHostColonPortIsTaken) {
  auto [name, text, good] = GetParam();
  std::optional<std::string> address = Tarvo::NormalizeHubAddress(text);
  EXPECT_EQ(address.has_value(), good) << text;
  if (good) {
    EXPECT_EQ(*address, text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HubAddressTest,
    ::testing::Values(Case{"Loopback", "127.0.0.1:50051", true}, Case{"Name", "hub1.chess-hub.localhost:443", true},
                      Case{"Ipv6", "[::1]:50051", true}, Case{"HighestPort", "localhost:65535", true},
                      Case{"NoPort", "127.0.0.1", false}, Case{"EmptyPort", "127.0.0.1:", false},
                      Case{"PortZero", "127.0.0.1:0", false}, Case{"PortTooHigh", "127.0.0.1:65536", false},
                      Case{"SignedPort", "127.0.0.1:+80", false}, Case{"WordPort", "127.0.0.1:http", false},
                      Case{"NoHost", ":50051", false}, Case{"Empty", "", false},
                      Case{"Scheme", "http://127.0.0.1:50051", false}, Case{"Path", "127.0.0.1/x:50051", false},
                      Case{"Space", "127.0.0.1 :50051", false}, Case{"BareIpv6", "::1:50051", false},
                      Case{"LeadingDash", "-h:50051", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(std::get<0>(info.param)); });

// Whatever server numbers the back-end's online settings name, the hub given on the command line
// is the host of each.
TEST(HubOverride, EveryServerNumberLeadsToTheGivenHub) {
  Tarvo::Url::SetInstance(Tarvo::Url::Parse("hub.testMode = false\nhub.url = hub\nhub.suffix = example.net\n"));
  EXPECT_EQ(Tarvo::Url::Hub(3), "hub3.example.net");
  auto address = Tarvo::NormalizeHubAddress("127.0.0.1:50123");
  ASSERT_TRUE(address);
  ASSERT_TRUE(Tarvo::Url::UseHub(*address));
  for (int server : {1, 3, 42}) EXPECT_EQ(Tarvo::Url::Hub(server), "127.0.0.1:50123") << server;
  Tarvo::Url::SetInstance(nullptr);
}

}  // namespace
