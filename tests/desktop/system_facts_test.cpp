// The desktop names its own system and machine: the distribution with the kernel, and the maker's
// model from the firmware tables, or the architecture without them.
#include <sys/utsname.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/system_facts.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own directory to stand for the file system root, so ReadSystemFacts(root)
// sees just the files the test wrote there. Expected kernel strings come from uname on the running
// machine, so no release is fixed in the tests.
class SystemFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("system-facts-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers of an earlier run under the same name are
    // cleared first.
    fs::remove_all(root);
    fs::create_directories(root);
    ASSERT_EQ(::uname(&kernel), 0);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& file, const std::string& text) {
    // An ofstream creates no directories, so the parents come first; the temporary stream closes
    // at the end of its statement, before the reader runs.
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
  std::string Kernel() const { return std::string(kernel.sysname) + " " + kernel.release; }

  fs::path root;
  utsname kernel{};
};

TEST_F(SystemFactsTest, TheDistributionAndTheFirmwaresModelAreNamed) {
  Write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
  Write("sys/class/dmi/id/sys_vendor", "LENOVO\n");
  // The trailing space and newline must be trimmed, leaving one space between vendor and model.
  Write("sys/class/dmi/id/product_name", "20XW \n");
  desktop::SystemFacts facts = desktop::ReadSystemFacts(root);
  EXPECT_EQ(facts.operatingSystem, "Debian GNU/Linux 12 (bookworm) / " + Kernel());
  EXPECT_EQ(facts.deviceModel, "LENOVO 20XW");
}

TEST_F(SystemFactsTest, WithoutThoseFilesTheKernelAndTheArchitectureStand) {
  desktop::SystemFacts facts = desktop::ReadSystemFacts(root);
  EXPECT_EQ(facts.operatingSystem, Kernel());
  EXPECT_EQ(facts.deviceModel, std::string("Desktop (") + kernel.machine + ")");
}

TEST_F(SystemFactsTest, ThisMachineIsNoPhone) {
  // With no root given, the facts are this machine's own, so the checks stay loose.
  desktop::SystemFacts facts = desktop::ReadSystemFacts();
  EXPECT_NE(facts.operatingSystem.find(kernel.sysname), std::string::npos) << facts.operatingSystem;
  EXPECT_EQ(facts.operatingSystem.find("Android"), std::string::npos);
  EXPECT_FALSE(facts.deviceModel.empty());
  EXPECT_NE(facts.deviceModel, "Headless");
}

}  // namespace
