// Data files on disk (the store's and the stand-ins'): read one whole, append to one, replace
// one atomically, move a bad one aside. Only regular files are read or appended to, and no open
// ever blocks: a named pipe or a device in a file's place is refused as unreadable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace store {

enum class ReadStatus { Ok, Missing, Unreadable };

struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::string error;  // why it could not be read
};

FileRead ReadWholeFile(const std::filesystem::path& path);

// Appends bytes to path, made when missing. False (with error) when it is no regular file or the
// write failed.
bool AppendToFile(const std::filesystem::path& path, const std::string& bytes, std::string* error);

// The temp file beside path that a save writes first.
std::filesystem::path TempPathFor(const std::filesystem::path& path);

// Writes bytes to the temp file, flushes it to disk and renames it over path, so path always holds
// either the old or the new contents. Creates the folder when missing. False (with error) on any
// failure; path is then untouched and the temp file removed.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error);

// Renames path to "<path>.corrupt-<local time>" (a numbered variant when that exists, so nothing is
// ever overwritten), then removes the oldest such copies beyond keepCopies. The new name, or
// nullopt (with error) when the rename failed.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string* error,
                                              size_t keepCopies = 3);

// "<path>.bak": the last good file, kept beside it.
std::filesystem::path BackupPathFor(const std::filesystem::path& path);
// Makes the backup name the current file by a hard link (atomic; the file is not copied). False
// (with error) when path is missing or the link failed; nothing is left at the staging name.
bool LinkAsBackup(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace store
