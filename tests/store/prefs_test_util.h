// A scratch folder per test and a clean store around it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/prefs.h"

// Prefs is one store for the whole process, so it is closed on both sides of a test to keep values
// from leaking into the next.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id keeps test programs running side by side apart, the counter the tests within
    // one.
    dir_ = std::filesystem::temp_directory_path() /
           ("chess-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(dir_);
    // The sub folder is not created here, so a store's first save must make it.
    file_ = dir_ / "sub" / "prefs.dat";
    store::Prefs::Close();
  }
  void TearDown() override {
    store::Prefs::Close();
    std::filesystem::remove_all(dir_);
  }

  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Every file in the store's folder whose name starts with prefix.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> out;
    // directory_iterator throws on a missing folder.
    if (!std::filesystem::exists(file_.parent_path())) return out;
    // rfind from position 0 can match only at the start of the name.
    for (auto& e : std::filesystem::directory_iterator(file_.parent_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
};
