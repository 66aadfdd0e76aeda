#include "platform/store/prefs_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace store {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename is only durable once the folder's entry is on disk too.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

FileRead ReadWholeFile(const fs::path& path) {
  FileRead r;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    r.status = ec ? ReadStatus::Unreadable : ReadStatus::Missing;
    if (ec) r.error = ec.message();
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.status = ReadStatus::Unreadable;
    r.error = ErrnoText("cannot open");
    return r;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    r.status = ReadStatus::Unreadable;
    r.error = "read failed";
    return r;
  }
  r.status = ReadStatus::Ok;
  r.bytes = std::move(all).str();
  return r;
}

fs::path TempPathFor(const fs::path& path) { return fs::path(path.string() + ".tmp"); }

bool WriteFileAtomically(const fs::path& path, const std::string& bytes, std::string* error) {
  auto fail = [&](std::string why, const fs::path* tmp) {
    if (error) *error = std::move(why);
    if (tmp) ::unlink(tmp->c_str());
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) return fail("cannot create " + path.parent_path().string() + ": " + ec.message(), nullptr);
  }
  const fs::path tmp = TempPathFor(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(ErrnoText("cannot create " + tmp.string()), nullptr);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : ErrnoText("cannot write " + tmp.string());
  if (::close(fd) != 0 && written) return fail(ErrnoText("cannot close " + tmp.string()), &tmp);
  if (!written) return fail(writeError, &tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace " + path.string()), &tmp);
  SyncFolder(path.parent_path());
  return true;
}

std::optional<fs::path> SetAside(const fs::path& path, std::string* error) {
  const std::string base = path.string() + ".corrupt-" + TimeStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n) target = base + "-" + std::to_string(n);
  // link + unlink rather than rename: link refuses to replace a file that appeared meanwhile.
  if (::link(path.c_str(), target.c_str()) == 0) {
    ::unlink(path.c_str());
  } else if (errno == EEXIST || ::rename(path.c_str(), target.c_str()) != 0) {
    // Some file systems have no hard links; there a plain rename onto the free name serves.
    if (error) *error = ErrnoText("cannot set aside " + path.string());
    return std::nullopt;
  }
  SyncFolder(path.parent_path());
  return target;
}

}  // namespace store
