#pragma once
// The coroutine scheduler: started coroutines in start order, what each waits for, and
// the two frame phases that resume them. Records live in a deque so the pointer a
// routine's promise keeps stays put while others start.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Behaviour;

namespace detail {
struct CoroutineRecord {
  std::uint32_t generation = 0;
  // Position in the scheduler's table.
  std::uint32_t index = 0;
  bool inUse = false;
  // Inside resume(): a stop must wait until control comes back.
  bool running = false;
  bool stopRequested = false;
  WaitKind wait = WaitKind::Running;
  int parkedFrame = 0;
  double due = 0.0;
  const void* target = nullptr;
  Routine::Handle root;
  Routine::Handle current;
  Ref<Behaviour> owner;
  // Identity of the owner for stops during its teardown, when its handle is dead.
  const Behaviour* ownerIdentity = nullptr;
};
}  // namespace detail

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

  static void Resume(std::uint32_t index);
  static void Finish(std::uint32_t index);
  static bool Ready(const detail::CoroutineRecord& record);
};

}  // namespace engine
