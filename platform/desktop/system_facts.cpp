/*
 * Describes the machine from uname and from text files under root, with a fallback for each
 * missing piece. root moves only the file reads; the kernel facts are those of the running system.
 */
#include "platform/desktop/system_facts.h"

#include <sys/utsname.h>

#include <fstream>

namespace desktop {

namespace {

// A file that cannot be opened gives an empty line, which callers treat as unknown.
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// PRETTY_NAME of os-release, its quotes taken off; empty when the file or the field is missing.
std::string DistributionName(const std::filesystem::path& root) {
  // The paths have no leading slash, since an absolute path would replace root when joined.
  for (const char* file : {"etc/os-release", "usr/lib/os-release"}) {
    std::ifstream in(root / file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      // 12 is the length of "PRETTY_NAME=".
      std::string value = line.substr(12);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      // An empty value does not end the search.
      if (!value.empty()) return value;
    }
  }
  return "";
}

}  // namespace

SystemFacts ReadSystemFacts(const std::filesystem::path& root) {
  utsname kernel{};
  std::string sysname = "Unknown OS", release, machine;
  if (::uname(&kernel) == 0) {
    sysname = kernel.sysname;
    release = kernel.release;
    machine = kernel.machine;
  }
  SystemFacts facts;
  const std::string distribution = DistributionName(root);
  const std::string kernelName = release.empty() ? sysname : sysname + " " + release;
  // For example "Debian GNU/Linux / Linux 6.1.0".
  facts.operatingSystem = distribution.empty() ? kernelName : distribution + " / " + kernelName;
  const std::filesystem::path dmi = root / "sys/class/dmi/id";
  std::string vendor = FirstLine(dmi / "sys_vendor"), product = FirstLine(dmi / "product_name");
  std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
  // Without vendor and product this gives, say, "Desktop (x86_64)".
  facts.deviceModel = !model.empty() ? model : "Desktop" + (machine.empty() ? std::string() : " (" + machine + ")");
  return facts;
}

}  // namespace desktop
