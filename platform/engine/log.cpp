/*
 * Builds one entry per log call and hands it to the sink, then to the listeners, on the calling
 * thread. Write copies both under the mutex and calls them after releasing it, so a sink or
 * listener can log, swap the sink or change the listener list without deadlock. The shared state
 * sits in function-local statics, built on first use, so static initialisers can log too.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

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
struct Listeners {
  // Ids count up from 1 and are not handed out again, so removing a stale id does nothing.
  int next = 1;
  std::vector<std::pair<int, Log::Sink>> list;
};
Listeners& AllListeners() {
  static Listeners l;
  return l;
}
// Kept per thread, so a listener busy on one thread does not silence entries written on another.
thread_local bool t_inListener = false;
}  // namespace

const char* Log::LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Exception: return "Exception";
  }
  return "Log";
}

int Log::AddListener(Sink listener) {
  std::lock_guard lock(SinkMutex());
  auto& l = AllListeners();
  l.list.emplace_back(l.next, std::move(listener));
  return l.next++;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(SinkMutex());
  std::erase_if(AllListeners().list, [id](auto& p) { return p.first == id; });
}

void Log::Info(const std::string& text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(const std::string& text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(const std::string& text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, const std::string& text, const Object* context) {
  LogEntry e{level, text, context ? context->name() : std::string(), {}};
  Sink sink;
  std::vector<std::pair<int, Sink>> listeners;
  {
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
    // An entry written from inside a listener still reaches the sink; its empty list makes that
    // inner Write return before it can clear the outer call's flag.
    if (!t_inListener) listeners = AllListeners().list;
  }
  if (sink)
    sink(e);
  else
    WriteToStderr(e);
  if (listeners.empty()) return;
  t_inListener = true;
  for (auto& [id, fn] : listeners) {
    try {
      fn(e);
    } catch (...) {
      // A watcher's failure must not take the writer down.
    }
  }
  t_inListener = false;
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
