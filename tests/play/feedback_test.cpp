// The feedback form and the contact screen, from the options, and the mail they prepare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "frame/localization.h"
#include "platform/engine/ui_input_field.h"
#include "scenes/feedback_scene.h"
#include "servicekit/contact_manager.h"
#include "servicekit/feedback_manager.h"
#include "servicekit/feedback_sender.h"
#include "servicekit/mail_delivery.h"
#include "servicekit/uri_escape.h"
#include "tests/play/services_fixture.h"

namespace {

namespace fs = std::filesystem;

// The name becomes the suffix of the generated test name, so it has to be unique in the list and
// hold nothing but letters and digits.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string escaped;
};

class EscapeDataStringTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeDataStringTest, EncodesAllButTheUnreservedSet) {
  EXPECT_EQ(Tarvo::EscapeDataString(GetParam().text), GetParam().escaped);
}

// Escaping works on the UTF-8 bytes, not on characters: the two characters of the Japanese case
// take three bytes apiece and come out as six escapes, E3 81 82 and E3 80 90. The percent sign is
// escaped too, so "100%" becomes "100%25" and decoding gives back the same text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeDataStringTest,
    ::testing::Values(EscapeCase{"Blank", "a b", "a%20b"}, EscapeCase{"Plus", "a+b", "a%2Bb"},
                      EscapeCase{"Unreserved", "AZaz09-._~", "AZaz09-._~"},
                      EscapeCase{"Reserved", "!*'();:@&=$,/?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%24%2C%2F%3F%23%5B%5D"},
                      EscapeCase{"LineBreak", "a\nb", "a%0Ab"}, EscapeCase{"Percent", "100%", "100%25"},
                      EscapeCase{"Japanese", "あ【", "%E3%81%82%E3%80%90"}, EscapeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class FeedBackTest : public ServicesTest {
 protected:
  // The base set-up comes first because the folder below is built from backend, and TearDown runs
  // the base last for the same reason turned round.
  void SetUp() override {
    ServicesTest::SetUp();
    // The lambda reads mailApp when the check is made, not now, so a test may still clear the flag
    // in its own body.
    Tarvo::MailDelivery::SetMailHandlerCheck([this] { return mailApp; });
    // The data folder apart from the store's file, as with --store.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldDataHome = xdg;
    ::setenv("XDG_DATA_HOME", (backend->dir / "data").c_str(), 1);
  }
  void TearDown() override {
    // An empty optional means the variable was not set before the test. It is then removed again
    // rather than left as an empty string, so later tests in the process see the environment they
    // started with.
    if (oldDataHome) ::setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    // The check holds a pointer to this fixture and must be gone before the fixture is destroyed.
    Tarvo::MailDelivery::SetMailHandlerCheck(nullptr);
    ServicesTest::TearDown();
  }
  fs::path Outbox() const { return backend->dir / "data" / "chess-game" / "outbox"; }
  // The address as the row reads: the field, then the fixed domain while it is shown.
  std::string AddressRow() {
    std::string row = harness->FindComponent<engine::InputField>("MailInput")->text();
    if (harness->Find("MailDomain")) row += *harness->TextOf("MailDomain");
    return row;
  }
  // Steps one frame before looking, so a label switched on or off by the last press has settled.
  // No label gives nullopt, which the tests compare against to say that nothing was reported.
  std::optional<std::string> SentReport() {
    harness->Step(1);
    return harness->Find("SentLabel") ? harness->TextOf("SentLabel") : std::nullopt;
  }
  // The title screen, on a device whose facts the mail reports.
  void Start() {
    Boot();
    engine::Application::SetVersion("1.2.3");
    engine::Application::SetProductName("Chess Duel");
    engine::SystemInfo::Set("device-1", "Pixel 7", "Android OS 13 / API-33", 33);
  }
  // SetText replaces the whole content. The ASSERT leaves just this helper when the field is
  // absent; the calling test carries on.
  void TypeMail(const std::string& text) {
    auto* field = harness->FindComponent<engine::InputField>("MailInput");
    ASSERT_NE(field, nullptr);
    field->SetText(text);
  }
  bool ErrorShown() { return harness->Find("ErrorLabel") != nullptr; }

  bool mailApp = true;
  std::optional<std::string> oldDataHome;
};

TEST_F(FeedBackTest, TheMailLinkIsExactlyTheCategoryTemplateAndTheDiagnosticLines) {
  // Stored before the boot so that the UserID line of the mail has a fixed value to compare with.
  store::Prefs::SetString(Tarvo::User::GenerateIdKey, "0123456789abcdef0123456789abcdef");
  Start();
  OpenFromOptions("FeedBackButton", scenes::kFeedBack);
  EXPECT_EQ(Caption("CategoryDropdown"), "Bug report");
  Choose("CategoryDropdown", 1);
  TypeMail("player@yahoo.co.jp");
  ASSERT_TRUE(Click("SendButton"));
  // Whatever follows the @ is dropped and the fixed domain put in its place, and the field itself
  // is rewritten with the result.
  EXPECT_EQ(harness->FindComponent<engine::InputField>("MailInput")->text(), "player@gmail.com");
  // The comparison is exact down to the blanks. Without a public id the line reads "null" with a
  // space after it, while the outbox test's "PUB42" has none.
  const std::string body =
      "Please write your message here.\n- \n\n"
      "--------- Please leave the following as it is ---------\n"
      "\n"
      "Gmail    : player@gmail.com\n"
      "ID       : null \n"
      "UserID   : 0123456789abcdef0123456789abcdef\n"
      "Ver      : 1.2.3\n"
      "OS       : Android OS 13 / API-33\n"
      "Device   : Pixel 7\n"
      "Language : English\n";
  EXPECT_EQ(engine::Application::lastOpenedURL(),
            "mailto:chess-support@example.com?subject=" + Tarvo::EscapeDataString("Chess Duel 【Other】") +
                "&body=" + Tarvo::EscapeDataString(body));
  // A plus does not stand for a space in a mailto link, so blanks written that way would show up
  // as plus signs in the message.
  EXPECT_EQ(engine::Application::lastOpenedURL().find('+'), std::string::npos);
  EXPECT_NE(engine::Application::lastOpenedURL().find("Chess%20Duel%20%E3%80%90Other%E3%80%91"), std::string::npos);
}

TEST_F(FeedBackTest, WithoutAMailAppTheMailIsWrittenToTheOutbox) {
  mailApp = false;
  SaveData::SetPublicId("PUB42");
  Start();
  OpenFromOptions("FeedBackButton", scenes::kFeedBack);
  TypeMail("someone");
  ASSERT_TRUE(Click("SendButton"));
  EXPECT_EQ(engine::Application::lastOpenedURL(), "");
  // In the data folder, not beside the store's file.
  EXPECT_FALSE(fs::exists(backend->dir / "outbox"));
  fs::path outbox = Outbox();
  ASSERT_TRUE(fs::exists(outbox));
  // Exactly one file is expected from one press, and the ASSERT on the size also guards the
  // files[0] below.
  std::vector<fs::path> files{fs::directory_iterator(outbox), fs::directory_iterator()};
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(files[0], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string mail = text.str();
  // rfind from position 0 can match nowhere but at the start, so this is a starts-with test. The
  // subject stands here as plain UTF-8, not escaped as in the link.
  EXPECT_EQ(mail.rfind("To: chess-support@example.com\r\nSubject: Chess Duel 【Bug report】\r\n", 0), 0u) << mail;
  // The empty CRLF line ends the headers. The body after it keeps its bare line feeds, as the next
  // check shows.
  EXPECT_NE(mail.find("\r\n\r\nWhat kind of bug did you find?"), std::string::npos);
  EXPECT_NE(mail.find("Gmail    : someone@gmail.com\nID       : PUB42\n"), std::string::npos);
  EXPECT_TRUE(log.Contains("written to " + files[0].string()));
  // The screen says where, so the player can send it by hand.
  EXPECT_EQ(SentReport(), "No mail app was found, so the message was saved to:\n" + files[0].string());
}

TEST_F(FeedBackTest, SendSaysTheMailIsReadyAndTheAddressReadsOnce) {
  Start();
  OpenFromOptions("FeedBackButton", scenes::kFeedBack);
  EXPECT_EQ(SentReport(), std::nullopt);
  TypeMail("player");
  EXPECT_EQ(AddressRow(), "player@gmail.com");
  TypeMail("player@yahoo.co.jp");
  // The fixed domain needs a frame to disappear once the typed text has a domain of its own.
  // Without the step the row could read both, one after the other.
  harness->Step(1);
  EXPECT_EQ(AddressRow(), "player@yahoo.co.jp");
  ASSERT_TRUE(Click("SendButton"));
  harness->Step(1);
  EXPECT_EQ(AddressRow(), "player@gmail.com");
  EXPECT_EQ(SentReport(), "Your mail app has the message ready: send it from there.");
  // A bad address next time takes the report away with it.
  TypeMail("");
  ASSERT_TRUE(Click("SendButton"));
  EXPECT_EQ(SentReport(), std::nullopt);
  EXPECT_TRUE(ErrorShown());
}

TEST_F(FeedBackTest, TheContactScreenReportsAMailThatCouldNotBeWritten) {
  mailApp = false;
  Start();
  // Something that is no folder stands where the outbox would go.
  fs::create_directories(Outbox().parent_path());
  // The stream creates no folders, hence the parent made above. The temporary closes at the end of
  // the statement, so the file is on disk before the send tries to use its path as a folder.
  std::ofstream(Outbox()) << "not a folder";
  OpenFromOptions("ContactButton", scenes::kContact);
  EXPECT_EQ(SentReport(), std::nullopt);
  TypeMail("fan@example.org");
  ASSERT_TRUE(Click("SendButton"));
  harness->Step(1);
  // The address is normalised even though the mail then fails to be written.
  EXPECT_EQ(AddressRow(), "fan@gmail.com");
  EXPECT_EQ(SentReport(), "The message could not be saved.");
  EXPECT_TRUE(log.Contains("Mail: cannot write"));
}

// Traced in seconds: the first press is at 0 and the second at 1.5. At 3.0 the hint is still up,
// though the first press's two seconds ended at 2.0. At 3.6 it is gone, 2.1 after the second
// press.
TEST_F(FeedBackTest, ABadMailNameShowsTheHintForTwoSecondsAfterTheLastPress) {
  Start();
  OpenFromOptions("FeedBackButton", scenes::kFeedBack);
  EXPECT_FALSE(ErrorShown());
  ASSERT_TRUE(Click("SendButton"));  // empty
  EXPECT_TRUE(ErrorShown());
  harness->StepSeconds(1.5f);
  // A domain with no name before it is refused just like an empty field.
  TypeMail("@gmail.com");
  ASSERT_TRUE(Click("SendButton"));
  harness->StepSeconds(1.5f);
  EXPECT_TRUE(ErrorShown());  // the second press started the two seconds anew
  harness->StepSeconds(0.6f);
  EXPECT_FALSE(ErrorShown());
  EXPECT_EQ(engine::Application::lastOpenedURL(), "");
}

TEST_F(FeedBackTest, TheContactScreenKeepsItsRecipientUnderItsOwnClassName) {
  Start();
  OpenFromOptions("ContactButton", scenes::kContact);
  EXPECT_EQ(harness->TextOf("Title"), "Contact Us");
  // Written after the screen has opened, so the stored recipient has to be looked up later than
  // that to reach the link.
  store::Prefs::SetString("ChessContactManager.MailAddressKey", "help@example.org");
  TypeMail("fan");
  ASSERT_TRUE(Click("SendButton"));
  const std::string url = engine::Application::lastOpenedURL();
  EXPECT_EQ(url.rfind("mailto:help@example.org?subject=Chess%20Duel%20%E3%80%90Bug%20report%E3%80%91&body=", 0), 0u)
      << url;
  EXPECT_NE(url.find(Tarvo::EscapeDataString("\n\n--------- Please leave the following as it is ---------\n\nGmail    : fan@gmail.com\n")),
            std::string::npos);

  // The key is built from the class name, so this class does not see the address stored above for
  // ChessContactManager and falls back to the default one.
  ContactManagerSample sample;
  EXPECT_EQ(sample.MailAddressKey(), "ContactManagerSample.MailAddressKey");
  EXPECT_EQ(sample.MailAddress(), "chess-support@example.com");
}

TEST_F(FeedBackTest, ADropDownIndexOutsideTheListFallsBackToTheFirstCategory) {
  Start();
  OpenFromOptions("FeedBackButton", scenes::kFeedBack);
  auto* form = harness->FindAny<FeedBackManager>();
  ASSERT_NE(form, nullptr);
  // Set on the component directly, since the drop-down offers no such entry to choose.
  form->dropDownIndex = 5;
  form->DropDownSet();
  EXPECT_EQ(form->dropDownIndex, 0);
  EXPECT_EQ(Caption("CategoryDropdown"), "Bug report");
  // With the list empty even index 0 is out of range, so the fallback to the first category has
  // nothing to land on and the caption must come out blank.
  form->popUpList.clear();
  form->DropDownSet();
  EXPECT_EQ(Caption("CategoryDropdown"), "");
  EXPECT_EQ(form->Body("a@gmail.com").rfind("\n\n---------", 0), 0u);  // no template, no crash
}

TEST_F(FeedBackTest, ACommentPostedToTheBackEndIsStored) {
  Start();
  const std::string id = Register();
  // This class in the Tarvo::FeedBack namespace is not the form component of the same name used
  // above: it posts to the back end and prepares no mail.
  Tarvo::FeedBack::FeedBackManager::Send(id, 0, "Nice game", "1.2.3");
  // The post is given frames to arrive, so the server's store is polled instead of being read
  // once.
  EXPECT_TRUE(StepUntil([&] { return backend->server->GetStore().Count("feedback") == 1; }));
}

}  // namespace
