// A folder of one test's own under the temporary folder, made with a unique name so that two runs
// on one machine never share a file, and removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "chess-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a folder from " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    if (keepOnFailure_ && ::testing::Test::HasFailure()) {
      std::cerr << "kept for a look after the failure: " << path_ << "\n";
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Screenshots and the like are worth keeping when the test that made them failed.
  void KeepOnFailure() { keepOnFailure_ = true; }

 private:
  std::filesystem::path path_;
  bool keepOnFailure_ = false;
};

}  // namespace test_support
