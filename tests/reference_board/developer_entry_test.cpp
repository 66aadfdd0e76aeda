// `chess-game --scene NAME` boots the named scene in place of the default one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef CHESS_GAME_EXE

namespace {

// Exit status of the game run headless for a few frames with its store in a fresh folder.
int RunGame(const std::string& args) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("developer_entry_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string command = std::string("'") + CHESS_GAME_EXE + "' --headless --frames 30 --store '" +
                              (dir / "prefs.dat").string() +
                              // Nothing listens there: the sign-in fails at once, on this machine.
                              "' --backend http://127.0.0.1:9 " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::filesystem::remove_all(dir);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DeveloperEntry, BootsTheNamedSceneAndRefusesAnUnknownOne) {
  EXPECT_EQ(RunGame("--scene ReferenceBoard"), 0);
  EXPECT_EQ(RunGame("--scene NoSuchScene"), 2);
  EXPECT_EQ(RunGame("--scene"), 2) << "the flag needs a name";
}

}  // namespace

#endif
