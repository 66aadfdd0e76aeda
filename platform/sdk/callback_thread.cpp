#include "platform/sdk/callback_thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace sdk {

const char* DeliveryName(Delivery delivery) {
  switch (delivery) {
    case Delivery::SdkThread: return "sdk thread";
    case Delivery::Inline: return "inline";
    case Delivery::MainLoop: return "main loop";
  }
  return "?";
}

// The worker holds the core by a shared handle, so an SDK object dropped from inside one of its
// own callbacks does not pull the queue away from under the running worker.
struct CallbackThread::Core {
  std::string name;
  const engine::Clock* clock = nullptr;
  engine::SteadyClock steady;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::multimap<std::pair<double, long>, std::function<void()>> queue;  // (due, order) -> action
  long nextOrder = 0;
  Delivery delivery = Delivery::SdkThread;
  bool stopping = false;
  bool running = false;  // the worker is inside an action
  std::thread worker;
  std::thread::id workerId;

  const engine::Clock& Clock() const { return clock ? *clock : steady; }

  bool HasDue(double now) const { return !queue.empty() && queue.begin()->first.first <= now; }

  void Run(std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(name + ": a callback threw: " + e.what());
    } catch (...) {
      engine::Log::Error(name + ": a callback threw");
    }
  }

  static void Loop(const std::shared_ptr<Core>& self) {
    std::unique_lock lock(self->mutex);
    while (!self->stopping) {
      double now = self->Clock().Now();
      if (self->delivery == Delivery::Inline || self->queue.empty()) {
        self->idle.notify_all();
        self->wake.wait_for(lock, std::chrono::milliseconds(self->delivery == Delivery::Inline ? 20 : 200));
        continue;
      }
      auto first = self->queue.begin();
      if (first->first.first > now) {
        self->idle.notify_all();
        // A fake clock moves without telling anyone, so it is polled; the steady clock is not.
        double wait = self->clock ? 0.002 : std::min(first->first.first - now, 0.2);
        self->wake.wait_for(lock, std::chrono::duration<double>(wait));
        continue;
      }
      std::function<void()> action = std::move(first->second);
      self->queue.erase(first);
      if (self->delivery == Delivery::MainLoop) {
        // Checked again on the main loop: a shutdown in between drops it like a queued one.
        engine::MainThread::Post([self, action = std::move(action)]() mutable {
          {
            std::lock_guard stopped(self->mutex);
            if (self->stopping) return;
          }
          self->Run(action);
        });
        continue;
      }
      self->running = true;
      lock.unlock();
      self->Run(action);
      action = nullptr;  // releases what the action held before the lock is taken again
      lock.lock();
      self->running = false;
    }
    self->idle.notify_all();
  }
};

CallbackThread::CallbackThread(std::string name, const engine::Clock* clock, Delivery delivery)
    : core_(std::make_shared<Core>()) {
  core_->name = std::move(name);
  core_->clock = clock;
  core_->delivery = delivery;
}

CallbackThread::~CallbackThread() { Shutdown(); }

void CallbackThread::SetDelivery(Delivery delivery) {
  std::lock_guard lock(core_->mutex);
  core_->delivery = delivery;
  core_->wake.notify_all();
}

Delivery CallbackThread::delivery() const {
  std::lock_guard lock(core_->mutex);
  return core_->delivery;
}

const engine::Clock& CallbackThread::clock() const { return core_->Clock(); }

bool CallbackThread::Post(std::function<void()> action, double delaySeconds) {
  std::unique_lock lock(core_->mutex);
  if (core_->stopping) return false;
  if (core_->delivery == Delivery::Inline && delaySeconds <= 0) {
    lock.unlock();
    core_->Run(action);
    return true;
  }
  double due = core_->Clock().Now() + std::max(0.0, delaySeconds);
  core_->queue.emplace(std::make_pair(due, core_->nextOrder++), std::move(action));
  if (!core_->worker.joinable() && core_->delivery != Delivery::Inline) {
    std::shared_ptr<Core> self = core_;
    core_->worker = std::thread([self] { Core::Loop(self); });
    core_->workerId = core_->worker.get_id();
  }
  core_->wake.notify_all();
  return true;
}

int CallbackThread::RunDue() {
  int ran = 0;
  for (;;) {
    std::unique_lock lock(core_->mutex);
    if (core_->stopping || !core_->HasDue(core_->Clock().Now())) return ran;
    auto first = core_->queue.begin();
    std::function<void()> action = std::move(first->second);
    core_->queue.erase(first);
    lock.unlock();
    core_->Run(action);
    ++ran;
  }
}

bool CallbackThread::WaitIdle(double realSeconds) {
  std::unique_lock lock(core_->mutex);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  return core_->idle.wait_until(lock, until, [&] {
    if (core_->stopping) return true;
    if (core_->delivery == Delivery::Inline) return true;
    return !core_->running && !core_->HasDue(core_->Clock().Now());
  });
}

int CallbackThread::Pending() const {
  std::lock_guard lock(core_->mutex);
  return static_cast<int>(core_->queue.size());
}

void CallbackThread::Shutdown() {
  std::thread worker;
  // Dropped outside the lock: a dropped action may release an object that posts as it goes.
  decltype(core_->queue) dropped;
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    dropped.swap(core_->queue);
    core_->wake.notify_all();
    core_->idle.notify_all();
    worker = std::move(core_->worker);
  }
  if (!worker.joinable()) return;
  // Shut down from one of its own callbacks: the worker ends by itself after that callback.
  if (worker.get_id() == std::this_thread::get_id())
    worker.detach();
  else
    worker.join();
}

bool CallbackThread::IsShutDown() const {
  std::lock_guard lock(core_->mutex);
  return core_->stopping;
}

bool CallbackThread::OnThread() const {
  std::lock_guard lock(core_->mutex);
  return core_->workerId == std::this_thread::get_id();
}

}  // namespace sdk
