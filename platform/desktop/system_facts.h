// The desktop's own answers to "which system, which device", for the diagnostic lines of a mail
// and the SDK stand-ins: the distribution's name with the kernel, and the maker's name of the
// machine (from the firmware tables) or, without them, its processor architecture.
//
//   auto facts = desktop::ReadSystemFacts();
//   engine::SystemInfo::Set(id, facts.deviceModel, facts.operatingSystem, 0);
#pragma once

#include <filesystem>
#include <string>

namespace desktop {

struct SystemFacts {
  std::string operatingSystem;  // e.g. "Debian GNU/Linux 12 (bookworm) / Linux 6.1.0-18-amd64"
  std::string deviceModel;      // e.g. "LENOVO 20XW", or "Desktop (x86_64)"
};

// Read under root (the file system's root unless a test gives another); the kernel's name,
// release and architecture come from the running system.
SystemFacts ReadSystemFacts(const std::filesystem::path& root = "/");

}  // namespace desktop
