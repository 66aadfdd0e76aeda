#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/engine/object.h"

namespace engine {

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

void Log::Info(const std::string& text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(const std::string& text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(const std::string& text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, const std::string& text, const Object* context) {
  LogEntry e{level, text, context ? context->name() : std::string()};
  Sink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink)
    sink(e);
  else
    WriteToStderr(e);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

void Log::WriteToStderr(const LogEntry& e) {
  if (e.context.empty())
    std::fprintf(stderr, "[%s] %s\n", LevelName(e.level), e.text.c_str());
  else
    std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(e.level), e.text.c_str(), e.context.c_str());
}

}  // namespace engine
