// Desktop options of the game that end at the back-end, tried with the real game on a fresh store.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "services/backend/database.h"
#include "tests/backend/backend_fixture.h"

#ifdef CHESS_GAME_EXE

namespace backend_test {
namespace {

class GameOptionsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // Builds that make only the test executables have no game; under the thread sanitizer the
    // game runs its frames far faster than its first replies arrive.
    if (!std::filesystem::exists(CHESS_GAME_EXE)) GTEST_SKIP() << "the game is not built in this build";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a frame-bounded run of the whole game is too slow under the thread sanitizer";
#endif
  }
  int RunGame(const std::string& args) {
    const std::string command = std::string("XDG_DATA_HOME='") + dir_.string() + "' '" + CHESS_GAME_EXE +
                                "' --headless --frames 900 --store '" + (dir_ / "prefs.dat").string() +
                                "' --backend http://127.0.0.1:" + std::to_string(port_) + " " + args +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The first start registers, and the plug-in's answer from --install-referrer is posted with the
// new user's id; a "," in it travels escaped so the answer's three parts stay apart.
TEST_F(GameOptionsTest, TheInstallReferrerOptionReachesTheBackEndOnTheFirstStart) {
  ASSERT_EQ(RunGame("--install-referrer 'utm_source=campaign,x'"), 0);
  EXPECT_EQ(GetStore().Count("users"), 1);
  backend::Database db(DbPath());
  auto row = db.Prepare("SELECT referrer, generate_id FROM install_referrers");
  ASSERT_TRUE(row.Step());
  EXPECT_EQ(row.Text(0).value_or(""), "utm_source=campaign%2Cx");
  EXPECT_EQ(row.Text(1).value_or("").size(), 32u);
}

TEST_F(GameOptionsTest, WithoutTheOptionNoReferrerIsPosted) {
  ASSERT_EQ(RunGame(""), 0);
  EXPECT_EQ(GetStore().Count("users"), 1);
  EXPECT_EQ(GetStore().Count("install_referrers"), 0);
}

}  // namespace
}  // namespace backend_test

#endif
