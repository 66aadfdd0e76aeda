// Sources driven by the frame loop; subscribe on the main thread. Time is the scaled frame time,
// counted from the frame after the subscription.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/time.h"
#include "platform/rx/every_frame.h"
#include "platform/rx/observable.h"

namespace rx {

namespace detail {
// Frame times are floats; a period of 1 s after sixty 1/60 s frames must count as reached.
constexpr double kTimeSlack = 1e-5;
}  // namespace detail

// 0, 1, 2, ... once every period seconds; at most one value per frame, without drift.
inline Observable<long long> Interval(double periodSeconds) {
  return Observable<long long>([periodSeconds](const Observer<long long>& o) {
    auto elapsed = std::make_shared<double>(0);
    auto count = std::make_shared<long long>(0);
    return detail::EveryFrame([o, elapsed, count, periodSeconds] {
      *elapsed += engine::Time::deltaTime();
      if (*elapsed + detail::kTimeSlack < periodSeconds) return;
      *elapsed = periodSeconds > 0 ? std::fmod(std::max(0.0, *elapsed - periodSeconds), periodSeconds) : 0;
      o.onNext((*count)++);
    });
  });
}

// 0 once, after dueSeconds, then completion.
inline Observable<long long> Timer(double dueSeconds) {
  return Observable<long long>([dueSeconds](const Observer<long long>& o) {
    auto elapsed = std::make_shared<double>(0);
    auto fired = std::make_shared<bool>(false);
    return detail::EveryFrame([o, elapsed, fired, dueSeconds] {
      if (*fired) return;
      *elapsed += engine::Time::deltaTime();
      if (*elapsed + detail::kTimeSlack < dueSeconds) return;
      *fired = true;
      o.onNext(0);
      o.onCompleted();
    });
  });
}

// Samples getter when subscribed and then once per frame; sends the new value each time it
// differs from the previous sample (the first sample is not sent).
template <class Getter, class V = std::decay_t<std::invoke_result_t<Getter&>>>
Observable<V> ObserveEveryValueChanged(Getter getter) {
  return Observable<V>([getter](const Observer<V>& o) {
    auto last = std::make_shared<V>(getter());
    return detail::EveryFrame([o, last, getter]() mutable {
      V now = getter();
      if (now == *last) return;
      *last = now;
      o.onNext(*last);
    });
  });
}

}  // namespace rx
