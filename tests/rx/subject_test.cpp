/*
 * Pins down the contract of the subject and of the subscription handle, with no engine or frames
 * involved: sending calls the subscribers directly, on the sender's stack. Values are not stored
 * for later subscribers, but an ending is, whether completion or error, and is replayed to whoever
 * subscribes afterwards. Because delivery is synchronous, a subscriber's exception comes out of
 * the send call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/subject.h"

namespace {

TEST(SubjectTest, EverySubscriberGetsEachValueUntilItDisposes) {
  rx::Subject<int> s;
  std::vector<int> a, b;
  auto subA = s.Subscribe([&](int v) { a.push_back(v); });
  s.OnNext(1);
  auto subB = s.Subscribe([&](int v) { b.push_back(v); });
  s.OnNext(2);
  subA.Dispose();
  s.OnNext(3);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(b, (std::vector<int>{2, 3}));
  EXPECT_TRUE(subA.IsDisposed());
  EXPECT_FALSE(subB.IsDisposed());
}

TEST(SubjectTest, AValueSentWhileNobodyListensIsLost) {
  rx::Subject<std::string> s;
  s.OnNext("early");
  std::vector<std::string> got;
  s.Subscribe([&](const std::string& v) { got.push_back(v); });
  s.OnNext("late");
  EXPECT_EQ(got, (std::vector<std::string>{"late"}));
}

TEST(SubjectTest, CompletionEndsTheSubjectForCurrentAndLaterSubscribers) {
  rx::Subject<int> s;
  int values = 0, completions = 0;
  auto sub = s.Subscribe([&](int) { ++values; }, nullptr, [&] { ++completions; });
  s.OnCompleted();
  // Nothing sent after the completion counts, neither this value nor the second completion.
  s.OnNext(1);
  s.OnCompleted();
  EXPECT_EQ(values, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sub.IsDisposed());
  EXPECT_FALSE(s.HasObservers());

  // A late subscriber gets the stored completion during the call to Subscribe, which takes the
  // count from 1 to 2.
  s.Subscribe([&](int) { ++values; }, nullptr, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
}

TEST(SubjectTest, ErrorsReachTheHandlerAndLaterSubscribersGetThemAtOnce) {
  rx::Subject<int> s;
  std::vector<std::string> errors;
  auto onError = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      errors.push_back(ex.what());
    }
  };
  s.Subscribe([](int) {}, onError);
  s.OnError(std::runtime_error("hub gone"));
  // This handler subscribes after the error and gets the same message, so the list holds it twice.
  s.Subscribe([](int) {}, onError);
  EXPECT_EQ(errors, (std::vector<std::string>{"hub gone", "hub gone"}));
}

TEST(SubjectTest, AnErrorWithoutAHandlerIsThrownToTheSender) {
  rx::Subject<int> s;
  s.Subscribe([](int) {});
  EXPECT_THROW(s.OnError(std::runtime_error("x")), std::runtime_error);
}

// Senders rely on this to notice that a subscriber failed.
TEST(SubjectTest, ASubscriberThatThrowsFailsTheSend) {
  rx::Subject<int> s;
  s.Subscribe([](int) { throw std::logic_error("bad handler"); });
  EXPECT_THROW(s.OnNext(1), std::logic_error);
}

TEST(SubjectTest, DisposingFromInsideAHandlerStopsLaterValues) {
  rx::Subject<int> s;
  std::vector<int> got;
  rx::Subscription sub;
  // The handle is declared before the call so that the lambda can refer to it. It is assigned by
  // the time the first value is sent.
  sub = s.Subscribe([&](int v) {
    got.push_back(v);
    if (v == 2) sub.Dispose();
  });
  for (int i = 1; i <= 4; ++i) s.OnNext(i);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(SubjectTest, CopiesAreTheSameSubject) {
  rx::Subject<int> s;
  // A copy shares the subscribers of the original, so a value sent through either one reaches
  // them.
  rx::Subject<int> copy = s;
  int got = 0;
  s.Subscribe([&](int v) { got = v; });
  copy.OnNext(7);
  EXPECT_EQ(got, 7);
}

TEST(SubscriptionTest, TeardownRunsOnceAndLateTeardownRunsAtOnce) {
  int runs = 0;
  auto sub = rx::Subscription::Create([&] { ++runs; });
  sub.Dispose();
  sub.Dispose();
  EXPECT_EQ(runs, 1);
  // The subscription is already disposed, so a teardown added now runs immediately instead of
  // being kept for a disposal that has passed.
  sub.Add([&] { ++runs; });
  EXPECT_EQ(runs, 2);
  // A default-made handle owns nothing and counts as disposed, and disposing it does nothing.
  rx::Subscription empty;
  EXPECT_TRUE(empty.IsDisposed());
  empty.Dispose();
}

}  // namespace
