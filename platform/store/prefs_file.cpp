#include "platform/store/prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <vector>

namespace store {
namespace fs = std::filesystem;
namespace {

// Reads errno, so call it before anything else can change errno.
std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes or be interrupted by a signal; either way the loop
    // goes on from done.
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
  // Best effort: the rename has already happened by now, so a failure is not reported.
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

// Data files are opened without blocking and read only when they are regular files: a named pipe
// put in a file's place would otherwise hold the game before its first frame, and a device
// could feed it without end.
FileRead ReadWholeFile(const fs::path& path) {
  FileRead r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (r.status == ReadStatus::Unreadable) r.error = ErrnoText("cannot open");
    return r;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    r.status = ReadStatus::Unreadable;
    r.error = "not a regular file";
    ::close(fd);
    return r;
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.status = ReadStatus::Unreadable;
      r.error = ErrnoText("read failed");
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  r.status = ReadStatus::Ok;
  r.bytes = std::move(bytes);
  return r;
}

bool AppendToFile(const fs::path& path, const std::string& bytes, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // A pipe without a reader refuses a non-blocking open (ENXIO) instead of waiting for one.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return fail(ErrnoText("cannot open " + path.string()));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(path.string() + " is not a regular file");
  }
  const bool written = WriteAll(fd, bytes);
  const std::string why = written ? "" : ErrnoText("cannot write " + path.string());
  ::close(fd);
  return written || fail(why);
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
  // Whatever an earlier crash (or anyone else) left at the temp name goes first; the new file is
  // then made afresh, so a pipe or a link there can neither block the save nor redirect it.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return fail(ErrnoText("cannot create " + tmp.string()), nullptr);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : ErrnoText("cannot write " + tmp.string());
  if (::close(fd) != 0 && written) return fail(ErrnoText("cannot close " + tmp.string()), &tmp);
  if (!written) return fail(writeError, &tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace " + path.string()), &tmp);
  SyncFolder(path.parent_path());
  return true;
}

// A store damaged at every start would otherwise fill the folder with copies.
void RemoveOldCopies(const fs::path& path, size_t keep) {
  const std::string prefix = path.filename().string() + ".corrupt-";
  std::vector<std::pair<fs::file_time_type, fs::path>> copies;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path.has_parent_path() ? path.parent_path() : ".", ec)) {
    // Searching from position 0 only makes this a test of how the name starts.
    if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
    copies.emplace_back(fs::last_write_time(entry.path(), ec), entry.path());
  }
  if (copies.size() <= keep) return;
  std::sort(copies.begin(), copies.end());
  // The oldest come first after the sort. With 5 copies and keep 3, indexes 0 and 1 are removed.
  for (size_t i = 0; i + keep < copies.size(); ++i) fs::remove(copies[i].second, ec);
}

fs::path BackupPathFor(const fs::path& path) { return fs::path(path.string() + ".bak"); }

bool LinkAsBackup(const fs::path& path, std::string* error) {
  const fs::path backup = BackupPathFor(path);
  const fs::path staged = fs::path(backup.string() + ".tmp");
  ::unlink(staged.c_str());
  if (::link(path.c_str(), staged.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot link " + staged.string());
    return false;
  }
  if (::rename(staged.c_str(), backup.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot replace " + backup.string());
    ::unlink(staged.c_str());
    return false;
  }
  return true;
}

// If another file takes the chosen name after the search below, link fails with EEXIST and the
// move is given up, because rename would replace that file. path then stays where it is.
std::optional<fs::path> SetAside(const fs::path& path, std::string* error, size_t keepCopies) {
  const std::string base = path.string() + ".corrupt-" + TimeStamp();
  fs::path target = base;
  std::error_code ec;
  // is_symlink also catches a dangling link, which exists reports as absent. The names tried are
  // base, base-1, base-2 and so on.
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
  RemoveOldCopies(path, keepCopies);
  return target;
}

}  // namespace store
