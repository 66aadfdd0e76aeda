// The thread an SDK stand-in answers on. Real mobile SDKs call back on a thread of their own, so
// by default every callback runs on this object's worker; tests may switch to inline delivery
// (callbacks run in the call that caused them, delayed ones when the test calls RunDue) or to
// main-loop delivery (posted to the engine's main-thread queue when due). Delays are measured on
// an injectable clock, so tests wind a fake clock instead of sleeping. With main-loop delivery
// the owner is shut down on the main loop, so that no delivered action outlives it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/clock.h"

namespace sdk {

enum class Delivery { SdkThread, Inline, MainLoop };

const char* DeliveryName(Delivery delivery);

class CallbackThread {
 public:
  // clock may be null (the steady clock); it must outlive this object.
  explicit CallbackThread(std::string name, const engine::Clock* clock = nullptr,
                          Delivery delivery = Delivery::SdkThread);
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void SetDelivery(Delivery delivery);
  Delivery delivery() const;
  const engine::Clock& clock() const;
  double Now() const { return clock().Now(); }

  // Runs action once delaySeconds of clock time have passed; actions due at the same time run in
  // the order posted. False (and the action is dropped) after Shutdown.
  bool Post(std::function<void()> action, double delaySeconds = 0);
  // Runs, on the calling thread, every queued action that is due (inline delivery; the other
  // deliveries run their own). Returns how many ran.
  int RunDue();
  // Waits, at most realSeconds of real time, until no due action is queued or running on the
  // worker. True when that point was reached.
  bool WaitIdle(double realSeconds = 2.0);
  // Actions still queued (due or not).
  int Pending() const;
  // Drops every queued action and joins the worker. Safe to call twice and from a callback.
  void Shutdown();
  bool IsShutDown() const;
  // True on this object's worker thread.
  bool OnThread() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace sdk
