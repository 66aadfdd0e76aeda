// The platform log: info, warning and error entries with an optional context object. Entries go
// to one process-wide sink (stderr unless replaced; tests swap in a capturing sink) and to every
// listener (the game's own log watchers), on the thread that wrote them. A listener that logs
// does not hear its own entries again.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error, Assert, Exception };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string context;  // name of the context object, empty when none
  std::string stackTrace;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;
  static void Info(const std::string& text, const Object* context = nullptr);
  static void Warning(const std::string& text, const Object* context = nullptr);
  static void Error(const std::string& text, const Object* context = nullptr);
  static void Write(LogLevel level, const std::string& text, const Object* context = nullptr);
  // Replaces the sink (null restores stderr) and returns the previous one. Thread-safe.
  static Sink SetSink(Sink sink);
  static void WriteToStderr(const LogEntry& e);
  static int AddListener(Sink listener);
  static void RemoveListener(int id);
  static const char* LevelName(LogLevel level);
};

}  // namespace engine
