/*
 * Checks that DeviceIdentifier::Read gives a valid UUID whatever stands at its path, and that it
 * keeps the same one when the file can be stored. Each fixture test works below a scratch folder,
 * where a separate path plays the part of a separate machine. Reading the same path twice shows
 * whether the identifier was saved; the log count tells a damaged file from an unreadable or
 * unwritable one.
 */
#include "platform/sdk/device_identifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/fifo_watchdog.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using sdk::DeviceIdentifier;

class DeviceIdentifierTest : public ::testing::Test {
 protected:
  // Declared before dir, which is built from it.
  test_support::TempDir scratch{"sdk-device-id"};
  // Not made yet: the identifier makes its own folder.
  fs::path dir = scratch / "data";
};

TEST_F(DeviceIdentifierTest, StaysTheSameOnOneMachineAndDiffersBetweenMachines) {
  std::string first = DeviceIdentifier::Read(dir / "a" / "device_id");
  EXPECT_TRUE(DeviceIdentifier::IsUuid(first)) << first;
  // Index 14 opens the third group: 8 digits, a hyphen, 4 digits and a hyphen come before it.
  EXPECT_EQ(first[14], '4');  // a random (version 4) UUID
  EXPECT_EQ(DeviceIdentifier::Read(dir / "a" / "device_id"), first);
  EXPECT_NE(DeviceIdentifier::Read(dir / "b" / "device_id"), first);
  EXPECT_NE(first, "0000000000000000");
}

TEST_F(DeviceIdentifierTest, ADamagedFileIsLoggedAndReplaced) {
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "device_id");
    out << "not-an-id\n";
  }
  test_support::LogCapture logs;
  std::string id = DeviceIdentifier::Read(dir / "device_id");
  EXPECT_TRUE(DeviceIdentifier::IsUuid(id));
  EXPECT_EQ(logs.Count("does not hold an identifier"), 1);
  // The same answer again proves that the replacement was saved, not just returned.
  EXPECT_EQ(DeviceIdentifier::Read(dir / "device_id"), id);
  EXPECT_FALSE(fs::exists(dir / "device_id.tmp"));
}

TEST_F(DeviceIdentifierTest, AnUnwritablePlaceStillGivesAnIdentifierForThisRun) {
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "file");
    out << "x";
  }
  test_support::LogCapture logs;
  // No folder can be made below a plain file, so nothing can be stored, and the one error logged
  // is the only sign of it.
  std::string id = DeviceIdentifier::Read(dir / "file" / "device_id");  // under a plain file
  EXPECT_TRUE(DeviceIdentifier::IsUuid(id));
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1);
}

TEST(DeviceIdentifierForm, IsTheUsual36CharacterText) {
  EXPECT_TRUE(DeviceIdentifier::IsUuid("38400000-8cf0-41bd-b23e-10b96e40000d"));
  // One character short, then a wrong separator at index 8, then a letter that is not a hex digit:
  // each case breaks a single rule of the form.
  EXPECT_FALSE(DeviceIdentifier::IsUuid("38400000-8cf0-41bd-b23e-10b96e40000"));
  EXPECT_FALSE(DeviceIdentifier::IsUuid("38400000x8cf0-41bd-b23e-10b96e40000d"));
  EXPECT_FALSE(DeviceIdentifier::IsUuid("g8400000-8cf0-41bd-b23e-10b96e40000d"));
  EXPECT_NE(DeviceIdentifier::NewUuid(), DeviceIdentifier::NewUuid());
}

// A named pipe or a device in the file's place is not read (it would hold the game), and a file
// that cannot be read is not written over: it may hold the install's identifier all the same.
TEST_F(DeviceIdentifierTest, WhatCannotBeReadIsNeitherWaitedForNorWrittenOver) {
  const fs::path fifo = dir / "pipe" / "device_id";
  test_support::MakeFifo(fifo);
  const fs::path device = dir / "device" / "device_id";
  fs::create_directories(device.parent_path());
  // Reading /dev/zero never reaches an end or a line break, so an unbounded read would not return.
  fs::create_symlink("/dev/zero", device);
  for (const fs::path& file : {fifo, device}) {
    SCOPED_TRACE(file.string());
    test_support::LogCapture logs;
    std::string id;
    test_support::RunWithoutBlockingOn({fifo}, [&] { id = DeviceIdentifier::Read(file); });
    EXPECT_TRUE(DeviceIdentifier::IsUuid(id));
    EXPECT_EQ(logs.Count("cannot read"), 1);
    // is_regular_file follows the link, so this fails if either the pipe or the link was replaced
    // by an ordinary file.
    EXPECT_FALSE(fs::is_regular_file(file));
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));
  }
}

}  // namespace
