// Routines of components, waits of tasks, and worker threads.
#include <algorithm>
#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine_entry.h"
#include "platform/engine/task.h"

namespace engine {

// Runs the routine up to its first wait before returning, so the entry handed back may already be
// finished. An empty or completed routine gives null without an error.
std::shared_ptr<detail::RoutineEntry> Engine::StartRoutine(Component* owner, Routine r) {
  if (!r.valid() || r.done()) return nullptr;
  if (!owner || owner->destroyed() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("A routine cannot start on an inactive or destroyed object", owner);
    return nullptr;
  }
  auto e = std::make_shared<detail::RoutineEntry>();
  e->owner = owner;
  // The owner is a raw pointer; this weak reference tells later steps whether it may still be
  // followed.
  e->ownerAlive = static_cast<const Object*>(owner)->weak_from_this();
  e->routine = std::move(r);
  routines_.push_back(e);
  DriveRoutine(*e);
  SweepRoutines();
  return e;
}

// Resumes the innermost routine until one has to wait. If A awaits B, the first pass runs A, the
// second runs B; when B ends, A's child link is cleared and the third pass continues A, all in one
// call.
void Engine::DriveRoutine(detail::RoutineEntry& e) {
  // SweepRoutines skips running entries, so a routine that stops itself does not lose its frame
  // while executing in it.
  e.running = true;
  for (;;) {
    Routine::Handle leaf = e.Leaf();
    // The old wait is cleared first, so what is found after the step was asked for by that step.
    leaf.promise().wait = {};
    leaf.resume();
    if (e.stopped) break;
    if (leaf.done()) {
      Routine::Handle parent = leaf.promise().parent;
      if (!parent) break;
      // The awaiting routine goes on in the same frame.
      parent.promise().child = {};
      continue;
    }
    // A nested routine was just awaited: its first step runs now.
    if (leaf.promise().child) continue;
    break;
  }
  e.running = false;
}

void Engine::StepRoutines(bool endOfFrame) {
  steppingRoutines_ = true;
  // The count is fixed up front: routines started during this pass had their first step in
  // StartRoutine and are next looked at in the following pass. No entry is erased while
  // steppingRoutines_ is set, so the indices hold, and the shared_ptr copy survives a growing
  // vector.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto e = routines_[i];
    if (e->finished()) continue;
    Component* o = e->owner;
    // The expiry test must come first, because the other two follow the raw owner pointer.
    if (e->ownerAlive.expired() || o->destroyed() || !o->gameObject()->activeInHierarchy()) {
      e->stopped = true;
      continue;
    }
    if (e->Leaf().promise().wait.Ready(endOfFrame)) DriveRoutine(*e);
  }
  steppingRoutines_ = false;
  SweepRoutines();
}

// Removes finished and stopped entries. During StepRoutines it returns at once, and that pass
// sweeps when it ends.
void Engine::SweepRoutines() {
  if (steppingRoutines_) return;
  std::vector<std::shared_ptr<detail::RoutineEntry>> dead;
  std::erase_if(routines_, [&](auto& e) {
    if (!e->finished() || e->running) return false;
    dead.push_back(e);
    return true;
  });
  // Frames are freed here, after the list is consistent again: their locals may start routines.
  for (auto& e : dead) e->routine = Routine();
}

void Engine::StopRoutine(const std::shared_ptr<detail::RoutineEntry>& e) {
  if (!e) return;
  e->stopped = true;
  SweepRoutines();
}

// Sets the flags first and sweeps after the loop, since a sweep erases from the list being walked.
void Engine::StopRoutines(const Component* owner) {
  bool any = false;
  for (auto& e : routines_)
    if (e->owner == owner && !e->stopped) e->stopped = any = true;
  if (any) SweepRoutines();
}

size_t Engine::runningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->finished(); }));
}

// New waits go to a list of their own under the lock; StepTaskWaits moves them to taskWaits_,
// which it uses without locking.
void Engine::AddTaskWait(std::shared_ptr<detail::Resumer> r, detail::Wait wait) {
  std::lock_guard lock(taskWaitMutex_);
  newTaskWaits_.push_back({std::move(r), std::move(wait)});
}

// The lock is released before anything is resumed, so a resumed task can add another wait, which
// needs the same lock. Such a wait is first tested in the next call.
void Engine::StepTaskWaits() {
  {
    std::lock_guard lock(taskWaitMutex_);
    for (auto& w : newTaskWaits_) taskWaits_.push_back(std::move(w));
    newTaskWaits_.clear();
  }
  size_t n = taskWaits_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!taskWaits_[i].resumer || !taskWaits_[i].wait.Ready(false)) continue;
    // Moving the resumer out leaves null in the entry, which marks it as used for the erase at the
    // end.
    auto r = std::move(taskWaits_[i].resumer);
    r->Resume();
  }
  std::erase_if(taskWaits_, [](auto& w) { return !w.resumer; });
}

void Engine::RunWorker(std::function<void()> job) {
  ReapWorkers(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Both handlers are needed: an exception that leaves a thread's function ends the process
  // through std::terminate.
  std::thread t([job = std::move(job), done] {
    try {
      job();
    } catch (const std::exception& ex) {
      Log::Error(std::string("Worker job threw: ") + ex.what());
    } catch (...) {
      Log::Error("Worker job threw an unknown exception");
    }
    done->store(true);
  });
  std::lock_guard lock(workerMutex_);
  workers_.push_back({std::move(t), done});
}

// With all false, just finished threads are collected; with all true the predicate fails for each
// entry, so split is the beginning and the call waits for running jobs too. Joining happens
// outside the lock, so a long wait does not hold up RunWorker on another thread.
void Engine::ReapWorkers(bool all) {
  std::vector<Worker> finished;
  {
    std::lock_guard lock(workerMutex_);
    auto split = std::partition(workers_.begin(), workers_.end(), [all](auto& w) { return !all && !w.done->load(); });
    std::move(split, workers_.end(), std::back_inserter(finished));
    workers_.erase(split, workers_.end());
  }
  for (auto& w : finished)
    if (w.thread.joinable()) w.thread.join();
}

namespace detail {

void ResumeOnMainThread(ResumerPtr r) {
  // Without a current engine the resume is dropped and the task stays suspended.
  if (Engine* e = Engine::CurrentOrNull()) e->Post([r] { r->Resume(); });
}

void ResumeWhenReady(ResumerPtr r, Wait wait) {
  if (Engine* e = Engine::CurrentOrNull()) e->AddTaskWait(std::move(r), std::move(wait));
}

void RunOnWorkerThread(std::function<void()> job) { Engine::Current().RunWorker(std::move(job)); }

void LogUnobservedTaskException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::Error(std::string("Task failed: ") + ex.what());
  } catch (...) {
    Log::Error("Task failed with an unknown exception");
  }
}

}  // namespace detail
}  // namespace engine
