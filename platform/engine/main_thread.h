// The main-thread action queue of the current engine: Post from any thread; the frame loop runs
// the queued actions, in order, at the start of its next frame.
#pragma once

#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> action);
  // True on the thread that made the current engine.
  static bool IsMainThread();
};

}  // namespace engine
