#pragma once
// Coroutines: a function returning engine::Routine is a routine; Behaviour::StartCoroutine
// runs it (its first step at once) and resumes it as its awaits complete:
//   co_await engine::NextFrame{};                       the next frame, after Update
//   co_await engine::WaitForSeconds(s);                 s seconds of game time
//   co_await engine::WaitForSecondsRealtime(s);         s seconds of real time
//   co_await engine::WaitForEndOfFrame{};               this frame, after rendering
//   co_await engine::WaitUntil(pred) / WaitWhile(pred); checked once a frame, after Update
//   co_await OtherRoutine();                            runs it inside this one, to its end
//   co_await startedCoroutine;                          until that coroutine ends
//   co_await asyncOperation;                            until the operation is done
// Every wait except a nested routine lasts at least until the next frame's check.
#include <algorithm>
#include <cassert>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Behaviour;
class Routine;
struct NextFrame;

namespace detail {
struct CoroutineRecord;
// RunningQueued: inside a step the frame phase resumed from the frame's own next-frame
// entry, which stays where it stands if the step waits for the next frame again.
enum class WaitKind : std::uint8_t {
  Running,
  RunningQueued,
  NextFrame,
  GameTime,
  RealTime,
  EndOfFrame,
  Until,
  While,
  Coroutine,
  Async
};
// Routine frames come from a pool of our own, so starting a routine once warm takes
// no heap allocation.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    // The routine awaiting this one, resumed when this one ends.
    std::coroutine_handle<promise_type> continuation;
    // Where the started coroutine this routine runs in stands in the scheduler's
    // start-order list; set when it starts or is awaited, and kept by the scheduler for
    // the innermost frame as the list closes its holes. 0 (the list's first entry,
    // which no started coroutine takes) for a frame no started coroutine runs, one
    // resumed by hand: see NextFrame.
    std::uint32_t position = 0;
    // The frame a wait other than the next frame parked in (that one's queue tells).
    int parkedFrame = 0;
    // What this frame waits for while it is the innermost frame of its coroutine. Kept
    // in the frame, which its resume touches anyway, so a frame phase reads no other
    // memory for a routine that is not due. What a wait looks at (a due time, a
    // condition) is the scheduler's: the promise stays small, so the frame of a simple
    // routine fits one cache line.
    detail::WaitKind wait = detail::WaitKind::Running;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Logs the error and ends the whole coroutine, as an exception in a routine does.
    void unhandled_exception() noexcept;

    // Every co_await in a routine passes here. Any wait but the next frame's first takes
    // a frame the frame phase resumed from its queue entry off that entry: the frame no
    // longer parks there in place. So every way out of such a step but the next-frame
    // wait sets the look flag, and after the step the phase tests that flag alone.
    template <class Awaitable>
    Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
      if constexpr (!std::is_same_v<std::remove_cvref_t<Awaitable>, NextFrame>) {
        if (wait == detail::WaitKind::RunningQueued) [[unlikely]] LeaveQueuedEntry();
      }
      return static_cast<Awaitable&&>(awaitable);
    }

    static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

   private:
    [[gnu::cold]] void LeaveQueuedEntry() noexcept;
  };

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False for an empty routine or one that has run to its end.
  bool valid() const noexcept { return handle_ && !handle_.done(); }

  // Awaiting a routine runs it inside the awaiting one; the awaiter resumes when it ends.
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

  // Hands the frame over to the caller (the scheduler).
  Handle release() noexcept {
    Handle handle = handle_;
    handle_ = {};
    return handle;
  }

 private:
  explicit Routine(Handle handle) noexcept : handle_(handle) {}
  Handle handle_;
};

namespace detail {
// A started coroutine: its root frame and its owner (nested routines run in the same
// record; what it waits for is kept in its innermost frame).
struct CoroutineRecord {
  std::uint32_t generation = 0;
  // Position in the scheduler's table, and in its start-order list (whose entry holds
  // the frame that runs next and the stop flag).
  std::uint32_t index = 0;
  std::uint32_t orderIndex = 0;
  bool inUse = false;
  std::coroutine_handle<Routine::promise_type> root;
  // The owner, which stops its routines whenever it goes (so while a record is in use
  // its owner lives), and the owner's other records.
  Behaviour* owner = nullptr;
  CoroutineRecord* ownerPrev = nullptr;
  CoroutineRecord* ownerNext = nullptr;
#ifndef NDEBUG
  // Debug builds check that invariant on every resume.
  Ref<Behaviour> ownerHandle;
#endif
};

// The frame number waits are parked in (kept by Time).
inline int gFrameCount = 0;

// The start-order position a frame no started coroutine runs carries. The scheduler's
// entry there is a marker that reads as waiting for the next frame and, when a frame
// phase resumes it, reports the wait; so such a frame's next-frame wait queues like any
// other and costs the common wait no test.
inline constexpr std::uint32_t kOutsidePosition = 0;
// A parked coroutine as a wait queue holds it: the frame it parked in (its innermost)
// and its start-order position. The frame phase resumes the frame straight from the
// entry while no coroutine has ended since the entry was known to be good (see the
// scheduler), and goes through the position otherwise; so an entry of an ended
// coroutine, whose frame may be freed and taken again, is never resumed.
struct QueuedWait {
  Routine::Handle frame;
  std::uint32_t position;
};
// Waiting coroutines. A coroutine is queued at most once, so a queue never holds more
// entries than the start-order list and the scheduler keeps that much room: a push is
// two stores and a bump. Should that ever fail to hold, the push grows the queue rather
// than writing past its end.
class WaitQueue {
 public:
  [[gnu::always_inline]] void Push(Routine::Handle frame, std::uint32_t position) noexcept {
    if (tail_ == limit_) [[unlikely]] {
      GrowAndPush(frame, position);
      return;
    }
    tail_->frame = frame;
    tail_->position = position;
    ++tail_;
  }
  void Push(const QueuedWait& wait) noexcept { Push(wait.frame, wait.position); }
  // Room for `size` entries, keeping those queued.
  void Reserve(std::size_t size);
  void Clear() noexcept {
    tail_ = items_;
    dueCount_ = 0;
    inOrder_ = true;
  }
  QueuedWait* begin() noexcept { return items_; }
  QueuedWait* end() noexcept { return tail_; }
  const QueuedWait* begin() const noexcept { return items_; }
  const QueuedWait* end() const noexcept { return tail_; }
  std::size_t size() const noexcept { return static_cast<std::size_t>(tail_ - items_); }
  // Drops the entries from `newEnd` on.
  void Truncate(QueuedWait* newEnd) noexcept { tail_ = newEnd; }

  // False once a coroutine queued out of start order (one started during a phase or
  // inside another's step, or resumed at the end of a frame); the next phase sorts.
  bool inOrder() const noexcept { return inOrder_; }
  void MarkOutOfOrder() noexcept { inOrder_ = false; }
  void MarkInOrder() noexcept { inOrder_ = true; }

  // How many of the first entries were queued before the current frame began: the
  // next-frame wait is over for those, and for no later one, so a parking routine
  // writes no frame number.
  std::uint32_t dueCount() const noexcept { return dueCount_; }
  void SetDueCount(std::uint32_t count) noexcept { dueCount_ = count; }
  void MarkFrameBegun() noexcept { dueCount_ = static_cast<std::uint32_t>(size()); }

 private:
  // Out of line, and last, so the push stays small.
  void GrowAndPush(Routine::Handle frame, std::uint32_t position) noexcept;

  std::vector<QueuedWait> storage_;
  QueuedWait* items_ = nullptr;
  QueuedWait* tail_ = nullptr;
  QueuedWait* limit_ = nullptr;
  std::uint32_t dueCount_ = 0;
  bool inOrder_ = true;
};
// The coroutines waiting for the next frame: a frame phase walks these instead of every
// coroutine. An entry whose coroutine ended since it queued is passed over. Those the
// last phase resumed from their entries and that waited for the next frame again keep
// their entries, in start order, in the second list; the first holds every other.
inline WaitQueue gNextFrameWaits;
inline WaitQueue gKeptNextFrameWaits;

// Queues a next-frame wait that has no entry to keep. The outside position's entries sort
// ahead of every other (the phase reports them first and resumes the rest from their
// entries without looking at their positions).
inline void QueueNextFrameWait(Routine::Handle step, std::uint32_t position) noexcept {
  if (position == kOutsidePosition) [[unlikely]] gNextFrameWaits.MarkOutOfOrder();
  gNextFrameWaits.Push(step, position);
}

// Called by Time as each frame begins (and with 0 when it resets).
inline void SetFrameCount(int frame) noexcept {
  gFrameCount = frame;
  gNextFrameWaits.MarkFrameBegun();
  gKeptNextFrameWaits.MarkFrameBegun();
}

// Parks the suspended routine `step` until the wait of `kind` completes. `amount` is a
// duration in seconds; `target` points at the predicate, coroutine handle or operation
// of the wait, which lives in the awaiting frame for as long as it waits.
void Park(Routine::Handle step, WaitKind kind, double amount = 0.0, const void* target = nullptr) noexcept;
// Logs a wait in a routine that no started coroutine runs: nothing will resume it.
[[gnu::cold]] void ReportWaitOutsideCoroutine() noexcept;
#ifndef NDEBUG
// Whether `step` is the innermost frame of the coroutine at `position` (debug checks).
bool IsInnermostAt(std::uint32_t position, Routine::Handle step) noexcept;
#endif
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  // The common wait, parked here without a call: a frame the frame phase resumed from
  // its queue entry keeps that entry; any other queues itself with the position it
  // carries. A frame a started coroutine runs is its coroutine's innermost and carries
  // that coroutine's position; any other carries kOutsidePosition, whose queued entry
  // the next frame phase reports (as Park reports any other wait outside a started
  // coroutine) and resumes nothing for: that frame is never touched again, since its
  // owner may have destroyed it.
  void await_suspend(Routine::Handle step) const noexcept {
    Routine::promise_type& promise = step.promise();
    assert(promise.position == detail::kOutsidePosition || detail::IsInnermostAt(promise.position, step));
    // Which frame it parked in is told by where in the queue it stands. Each branch
    // ends in its own store, so the kept one tests the frame's line in place.
    if (promise.wait != detail::WaitKind::RunningQueued) [[unlikely]] {
      promise.wait = detail::WaitKind::NextFrame;
      detail::QueueNextFrameWait(step, promise.position);
      return;
    }
    promise.wait = detail::WaitKind::NextFrame;
  }
  void await_resume() const noexcept {}
};

// Game time: scaled by Time::timeScale and frozen while it is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle step) const noexcept { detail::Park(step, detail::WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

// Real time: runs on at any time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle step) const noexcept { detail::Park(step, detail::WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle step) const noexcept { detail::Park(step, detail::WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle step) const noexcept {
    detail::Park(step, detail::WaitKind::Until, 0.0, &predicate_);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

class WaitWhile {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle step) const noexcept {
    detail::Park(step, detail::WaitKind::While, 0.0, &predicate_);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

// Handle of a started coroutine. Copyable; tests false-y (isRunning) once it ended.
class Coroutine {
 public:
  Coroutine() = default;

  // True while the coroutine has steps left (not finished, stopped or ended with its
  // behaviour).
  bool isRunning() const noexcept;

  struct Awaiter {
    std::uint64_t id;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle step) const noexcept {
      detail::Park(step, detail::WaitKind::Coroutine, 0.0, &id);
    }
    void await_resume() const noexcept {}
  };
  // Waits until the coroutine ends in any way.
  Awaiter operator co_await() const noexcept { return {id_}; }

  bool operator==(const Coroutine&) const = default;

 private:
  friend class CoroutineScheduler;
  explicit Coroutine(std::uint64_t id) : id_(id) {}
  // Slot and generation in the scheduler's table; 0 is empty.
  std::uint64_t id_ = 0;
};

}  // namespace engine
