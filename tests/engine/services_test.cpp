/*
 * Checks the engine's services one by one: cached resources and asset files, application facts,
 * audio, animation, messages between threads, and the log. Tests that need a running engine build
 * a Harness first, then step it to pass time or deliver queued messages. Refused or undeliverable
 * requests come back as empty results or log entries, which a LogCapture made before those calls
 * counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/send_message.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;

// A resource needs no engine base class; a plain struct can be registered and loaded.
struct Pool {
  int loads = 0;
};

TEST(Resources, LoadsOnceByPathAndTypeChecks) {
  test_support::Harness h;
  int calls = 0;
  engine::Resources::Register<Pool>("SoundPool", [&] {
    ++calls;
    return std::make_shared<Pool>();
  });
  auto a = engine::Resources::Load<Pool>("SoundPool");
  auto b = engine::Resources::Load<Pool>("SoundPool");
  ASSERT_NE(a, nullptr);
  // Comparing shared pointers compares addresses, so both loads gave the same object, and the
  // factory's count of one confirms it.
  EXPECT_EQ(a, b);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::Resources::Load<Pool>("Nope"), nullptr);
  test_support::LogCapture logs;
  // The path exists but holds a Pool, so asking for an int gives null instead of a pointer to the
  // wrong type.
  EXPECT_EQ(engine::Resources::Load<int>("SoundPool"), nullptr);
}

TEST(Resources, ReadsFilesUnderTheRootAndRefusesToClimbOut) {
  test_support::Harness h;
  test_support::TempDir root("engine-res-test");
  const std::filesystem::path& dir = root.path();
  std::filesystem::create_directories(dir / "Text");
  std::ofstream(dir / "Text" / "a.txt") << "hello";
  engine::Resources::SetAssetRoot(dir.string());
  EXPECT_EQ(engine::Resources::ReadText("Text/a.txt").value_or(""), "hello");
  test_support::LogCapture logs;
  // Three ways to fail: climbing with "..", an absolute path, which would replace the root if
  // joined to it by std::filesystem, and a missing file. Each returns no value, and together they
  // log three errors.
  EXPECT_FALSE(engine::Resources::ReadText("../etc/passwd").has_value());
  EXPECT_FALSE(engine::Resources::ReadText("/etc/passwd").has_value());
  EXPECT_FALSE(engine::Resources::ReadText("Text/missing.txt").has_value());
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 3);
}

TEST(Application, FactsAreInjectableAndOpenUrlIsRecorded) {
  test_support::Harness h;
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::Application::SetIsDebugBuild(true);
  EXPECT_EQ(engine::Application::systemLanguage(), engine::SystemLanguage::Japanese);
  EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_TRUE(engine::Application::isDebugBuild());
  std::string opened;
  engine::Application::SetUrlOpener([&](const std::string& u) { opened = u; });
  // The address is both remembered by Application and handed to the installed opener.
  engine::Application::OpenURL("mailto:a@b.c");
  EXPECT_EQ(engine::Application::lastOpenedURL(), "mailto:a@b.c");
  EXPECT_EQ(opened, "mailto:a@b.c");
  engine::SystemInfo::Set("id-1", "Pixel", "Android OS 14 / API-34", 34);
  EXPECT_EQ(engine::SystemInfo::apiLevel(), 34);
}

TEST(Audio, SourcesPlayStopAndMuteThroughTheBackend) {
  test_support::Harness h;
  auto* src = GameObject::Create("Bgm")->AddComponent<engine::AudioSource>();
  // With this off, the explicit Play is what starts the source, and "title" appears once in the
  // recorded list.
  src->SetPlayOnAwake(false);
  src->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"title", 0, ""}));
  src->SetLoop(true);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  auto* se = GameObject::Create("Se")->AddComponent<engine::AudioSource>();
  se->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"put2", 0.2f, ""}));
  se->Play();
  EXPECT_TRUE(se->isPlaying());
  // 0.25 s outlasts the 0.2 s clip.
  h.StepSeconds(0.25f);
  EXPECT_FALSE(se->isPlaying());  // a clip of known length ends by itself
  src->gameObject()->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  auto* rec = engine::Audio::headless();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Played(), (std::vector<std::string>{"title", "put2"}));
  // Deactivating the object stopped the looping source, so the last recorded event is a Stop.
  EXPECT_EQ(rec->events().back().kind, engine::HeadlessAudio::Event::Kind::Stop);
}

TEST(Animator, PlaysEntryStateWithSpeedAndApplies) {
  test_support::Harness h(0.1f);
  auto ctrl = std::make_shared<engine::AnimatorController>();
  ctrl->name = "DialogFrameOpenAnimation";
  float posed = -1;
  ctrl->states.push_back({"Open", 0.5f, false, 1, [&](GameObject*, float t) { posed = t; }});
  ctrl->states.push_back({"Idle", 1, true, 1, nullptr});
  auto* anim = GameObject::Create("Frame")->AddComponent<engine::Animator>();
  // Assigning the controller enters the first state in its list at once and poses it at 0, before
  // any step.
  anim->SetRuntimeAnimatorController(ctrl);
  anim->SetSpeed(1.5f);
  EXPECT_EQ(anim->currentStateName(), "Open");
  EXPECT_FLOAT_EQ(posed, 0);
  h.Step(2);  // 0.2 s x 1.5 over 0.5 s
  EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-4);
  EXPECT_NEAR(posed, 0.6f, 1e-4);
  // Four steps make 0.4 s x 1.5 = 0.6 s, past the 0.5 s length; the pose is held at 1 instead of
  // running on to 1.2.
  h.Step(2);
  EXPECT_TRUE(anim->finished());
  EXPECT_FLOAT_EQ(posed, 1);
  anim->Play("Idle");
  // 30 steps at 0.1 s x 1.5 cover 4.5 s of a one-second state, yet a looping state never counts as
  // finished.
  h.Step(30);
  EXPECT_FALSE(anim->finished());
  anim->SetRuntimeAnimatorController(nullptr);
  EXPECT_EQ(anim->currentStateName(), "");
}

}  // namespace

namespace {

TEST(Messages, ReachTheNamedObjectOnTheMainLoop) {
  struct Receiver : engine::Component {
    std::string got;
    // The return value tells whether the method name was recognised.
    bool ReceiveMessage(const std::string& method, const std::string& arg) override {
      if (method != "OnReceive") return false;
      got = arg;
      return true;
    }
  };
  test_support::Harness h;
  auto* r = GameObject::Create("InstallReferrerReceiver")->AddComponent<Receiver>();
  test_support::LogCapture logs;
  // The thread is joined before the first check, so the empty text there shows that delivery waits
  // for the next step, not that the sender was slow.
  std::thread([] {
    engine::SendMessageTo("InstallReferrerReceiver", "OnReceive", "utm=1,2,3");
    engine::SendMessageTo("Nobody", "OnReceive", "x");
  }).join();
  EXPECT_EQ(r->got, "");
  h.Step();
  EXPECT_EQ(r->got, "utm=1,2,3");
  // The one warning is for the message whose target object does not exist.
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1);
}

TEST(Log, ListenersHearEveryEntryButNotTheirOwn) {
  test_support::LogCapture capture;
  std::vector<std::string> heard;
  int id = engine::Log::AddListener([&](const engine::LogEntry& e) {
    heard.push_back(std::string(engine::Log::LevelName(e.level)) + ":" + e.text);
    // Logging from inside a listener would recurse without end if the entry came back to the same
    // listener. Other listeners still get it: the capture counts two such lines, one for "w" and
    // one for "e", and none for "after", which is logged once the listener is removed.
    engine::Log::Info("watcher saw " + e.text);
  });
  engine::Log::Warning("w");
  engine::Log::Error("e");
  engine::Log::RemoveListener(id);
  engine::Log::Error("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"Warning:w", "Error:e"}));
  EXPECT_EQ(capture.Count("watcher saw"), 2);
}

}  // namespace
