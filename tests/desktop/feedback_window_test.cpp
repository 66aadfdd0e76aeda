// The feedback form in a real window on a private X server, in both languages: a mouse click on
// send, with no mail program on the desktop, writes the mail to the outbox and the screen says
// where; the address reads once. The options screen that leads there is shot too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "frame/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_input_field.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "servicekit/mail_delivery.h"
#include "servicekit/url.h"
#include "tests/desktop/window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs each test twice, the parameter being true for Japanese and false for English. SetUp
// redirects the user data folder, the mail check and the backend before the engine starts, and
// TearDown puts them back, since all three outlive a single test in this process.
class FeedBackWindowTest : public desktop_test::WindowFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (!StartDisplay()) GTEST_SKIP() << "Xvfb is not available";
    // Process id and language both go into the name, so parallel runs and the two cases never
    // share an outbox.
    data = fs::temp_directory_path() / ("feedback-window-" + std::to_string(::getpid()) + (GetParam() ? "-ja" : "-en"));
    fs::remove_all(data);
    // Read before the override below; an empty optional records that the variable was not set at
    // all.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldDataHome = xdg;
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // With no mail handler reported, sending has to take the outbox path that the test checks.
    Tarvo::MailDelivery::SetMailHandlerCheck([] { return false; });
    Tarvo::Url::SetInstance(nullptr);
    Tarvo::Url::UseBackend("http://127.0.0.1:1");
    store::Prefs::SetInt(SaveData::JapaneseKey, GetParam() ? 1 : 0);
    StartEngine();
    scenes::RegisterScenes();
    ASSERT_TRUE(window.Open(SoftwareWindow()));
    SaveData::SetLanguage();
  }
  void TearDown() override {
    // The window and engine close first, while the environment still points at the test's folder.
    WindowFixture::TearDown();
    Tarvo::MailDelivery::SetMailHandlerCheck(nullptr);
    Tarvo::Url::SetInstance(nullptr);
    // An unset variable is removed again rather than left as an empty string.
    if (oldDataHome) ::setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
  }
  std::string Name(const std::string& what) const { return what + (GetParam() ? "_ja" : "_en") + ".bmp"; }
  // All three channels must exceed 180, so a strong colour such as (255, 200, 0) does not count.
  static bool Light(SDL_Color c) { return c.r > 180 && c.g > 180 && c.b > 180; }

  fs::path data;
  std::optional<std::string> oldDataHome;
};

TEST_P(FeedBackWindowTest, SendByMouseSaysWhereTheMailWasWritten) {
  eng->Boot(scenes::kOption);
  Frames(5);
  window.SaveScreenshot(Shot(Name("option_window_test")));
  eng->Boot(scenes::kFeedBack);
  Frames(5);
  auto* field = engine::GameObject::Find("MailInput")->GetComponent<engine::InputField>();
  field->SetText("player@yahoo.co.jp");
  SDL_Rect send = WidgetRect("SendButton");
  // Stops here if the button has no usable size, as a click at its centre would then prove
  // nothing.
  ASSERT_GT(send.w, 20);
  Click({send.x + send.w / 2, send.y + send.h / 2});
  Frames(3);
  window.SaveScreenshot(Shot(Name("feedback_window_test_sent")));
  EXPECT_EQ(field->text(), "player@gmail.com");
  EXPECT_EQ(engine::GameObject::Find("MailDomain"), nullptr);
  engine::GameObject* sent = engine::GameObject::Find("SentLabel");
  ASSERT_NE(sent, nullptr);
  const std::string report = sent->GetComponent<engine::Text>()->text();
  // Only the path is searched for, so the sentence around it may differ by language. It lies under
  // the redirected data folder.
  EXPECT_NE(report.find((data / "chess-game" / "outbox").string()), std::string::npos) << report;
  // The label's string alone would not show that it was drawn, so light pixels are counted on
  // screen too.
  EXPECT_GT(Count(WidgetRect("SentLabel"), Light), 40);
}

INSTANTIATE_TEST_SUITE_P(Languages, FeedBackWindowTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
