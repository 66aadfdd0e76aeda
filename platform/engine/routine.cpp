/*
 * Decides when a suspended routine may resume. Make stamps a wait with the current frame and any
 * deadline; Ready compares these with the engine's clock in either of two passes per frame.
 */
#include "platform/engine/routine.h"

#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_entry.h"

namespace engine {
namespace detail {

Wait Wait::Make(Kind k, double seconds, std::function<bool()> p) {
  Wait w;
  w.kind = k;
  w.predicate = std::move(p);
  if (Engine* e = Engine::CurrentOrNull()) {
    auto& t = e->timeState();
    w.frame = t.frameCount;
    w.setDuringEndOfFrame = t.inEndOfFrame;
    if (k == Kind::ScaledTime) w.until = t.time + seconds;
    if (k == Kind::RealTime) w.until = (e->clock().Now() - t.startReal) + seconds;
  }
  return w;
}

bool Wait::Ready(bool endOfFrame) const {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return false;
  auto& t = e->timeState();
  bool nextFrame = t.frameCount > frame;
  // A little slack so that summed frame times hit whole-second waits.
  constexpr double kSlack = 1e-6;
  switch (kind) {
    case Kind::None: return true;
    // A wait set earlier in the frame ends in that frame's end-of-frame pass; one set during that
    // pass needs a later frame, or a loop could resume again at once.
    case Kind::EndOfFrame: return endOfFrame && (nextFrame || !setDuringEndOfFrame);
    default: break;
  }
  if (endOfFrame || !nextFrame) return false;
  switch (kind) {
    case Kind::Frame: return true;
    case Kind::ScaledTime: return t.time + kSlack >= until;
    case Kind::RealTime: return (e->clock().Now() - t.startReal) + kSlack >= until;
    // An empty predicate counts as satisfied, so the wait ends on the next frame.
    case Kind::Until: return !predicate || predicate();
    case Kind::While: return !predicate || !predicate();
    default: return true;
  }
}

// Must be called while an exception is being handled, because the bare rethrow terminates the
// program otherwise.
void LogRoutineException() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("Routine stopped by an exception: ") + ex.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

}  // namespace detail

bool Coroutine::running() const {
  auto e = entry_.lock();
  return e && !e->finished();
}

}  // namespace engine
