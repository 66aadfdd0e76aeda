// A started routine as the frame loop keeps it.
#pragma once

#include <memory>

#include "platform/engine/routine.h"

namespace engine {
class Object;
namespace detail {

struct RoutineEntry {
  Component* owner = nullptr;
  std::weak_ptr<const Object> ownerAlive;
  Routine routine;
  bool stopped = false;
  bool running = false;  // inside its own step; freed only once that returns
  bool finished() const { return stopped || routine.done(); }
  Routine::Handle Leaf() const {
    Routine::Handle h = routine.handle();
    while (h && h.promise().child) h = h.promise().child;
    return h;
  }
};

}  // namespace detail
}  // namespace engine
