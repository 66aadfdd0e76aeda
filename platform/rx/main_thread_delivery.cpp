/*
 * Queues a delivery on the engine's main thread and catches whatever it throws, so a failing
 * subscriber ends up in the log instead of unwinding into the main loop.
 */
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/rx/observable.h"

namespace rx::detail {

void PostToMainThread(std::function<void()> delivery) {
  engine::MainThread::Post([delivery = std::move(delivery)] {
    try {
      delivery();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("rx: a main-thread subscriber threw: ") + e.what());
    } catch (...) {
      engine::Log::Error("rx: a main-thread subscriber threw");
    }
  });
}

}  // namespace rx::detail
