#pragma once
// The coroutine scheduler: started coroutines in start order, what each waits for, and
// the two frame phases that resume them. Records live in a deque so the pointer a
// routine's promise keeps stays put while others start; each owner links its own
// records, so stopping an object's routines touches those routines only.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Behaviour;


class CoroutineScheduler {
 public:
  static Coroutine Start(Behaviour& owner, Routine routine);
  static void Stop(const Coroutine& coroutine);
  static void StopAll(Behaviour& owner);
  static bool IsRunning(std::uint64_t id);

  // After Update: next-frame, timed, condition, coroutine and operation waits.
  static void RunFramePhase();
  // After rendering: end-of-frame waits.
  static void RunEndOfFrame();

  static std::size_t runningCount();
  // Destroys every coroutine frame.
  static void Clear();

 private:
  friend struct Routine::FinalAwaiter;
  friend struct Routine::NestedAwaiter;
  friend struct Routine::promise_type;
  friend void detail::Park(Routine::Handle, detail::WaitKind, double, const void*) noexcept;

  // `outermost` when no other step is running around this resume. `step` is the
  // innermost frame of the coroutine at `position`.
  [[gnu::always_inline]] static inline void Resume(Routine::Handle step, std::uint32_t position, bool outermost);
  [[gnu::always_inline]] static inline void ResumeAt(std::size_t position, bool outermost);
  // What a resume does when its step ended the coroutine or a stop came meanwhile.
  static void AfterStep(std::uint32_t position, bool outermost);
  // Ends the coroutine now, or once its running step returns.
  static void Finish(std::uint32_t index);
  // Ends a coroutine that is not inside a step.
  static void End(std::uint32_t index);
  // Unlinks the record from its owner's list.
  static void Detach(detail::CoroutineRecord& record);
  // Whether the wait of the coroutine at `position` in the start-order list is over.
  static bool Ready(detail::WaitKind kind, int parkedFrame, std::size_t position);
  // The frame phase's handling of one coroutine waiting for the next frame: checked
  // through the start-order list (whatever ended since it queued; queued again if not
  // `due`), or resumed from its queue entry while no coroutine ended since the queue was
  // known good. The latter tells whether the entry stays (the frame waits for the next
  // frame again, and queued nothing) and whether the queue can no longer be trusted.
  static void RunCheckedNextFrameWait(const detail::QueuedWait& queued, bool due, bool outermost);
  // The resume of an entry itself.
  [[gnu::always_inline]] static inline void ResumeQueued(const detail::QueuedWait& queued);
  static constexpr unsigned kQueuedKeep = 1;
  static constexpr unsigned kQueuedStop = 2;
  [[gnu::always_inline]] static inline unsigned RunQueuedNextFrameWait(const detail::QueuedWait& queued,
                                                                       bool outermost);
  // The same, once the step needs a look or did not simply park for the next frame.
  static unsigned AfterQueuedStep(const detail::QueuedWait& queued, bool outermost);
  // Those of [first, last), up to and including the first one after which they can no
  // longer be trusted; returns where it stopped. The entries that stay are moved down to
  // `out` (which points at or before `first`) and `out` is left after the last of them.
  // Aligned to a cache line, so where its loop falls does not shift as code elsewhere grows.
  template <bool kOutermost>
  [[gnu::aligned(64)]] static detail::QueuedWait* RunQueuedNextFrameWaits(detail::QueuedWait* first,
                                                                          detail::QueuedWait* last,
                                                                          detail::QueuedWait*& out);
  static void RunOtherWait(std::uint32_t position, bool outermost);
  // A phase started inside another (a frame stepped from a routine's step or wait) would
  // take the lists the outer one walks: logged, refused, and asserted in debug builds.
  [[gnu::cold]] static void RefuseNestedPhase();
};

}  // namespace engine
