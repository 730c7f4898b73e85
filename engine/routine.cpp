// Coroutine scheduling.
//
// A started coroutine is a record: its root frame, the innermost frame that runs next
// (nested routines run in the same record), its owner and what it waits for. The
// frame phases walk the records in start order and resume those whose wait is over.
// The lists are reused from frame to frame, so a warm resume allocates nothing.
#include <exception>
#include <string>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

namespace {

std::deque<detail::CoroutineRecord> gRecords;
std::vector<std::uint32_t> gFreeRecords;
// Records in start order; finished ones leave holes (kNoRecord) closed between passes.
constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;
std::vector<std::uint32_t> gOrder;
bool gOrderHasHoles = false;
int gPassDepth = 0;
// Ids, not indexes: a record stopped and reused within the frame must not be resumed
// once per queued entry.
std::vector<std::uint64_t> gEndOfFrame;
std::uint32_t gRunningCount = 0;

std::uint64_t IdOf(std::uint32_t index) {
  return (static_cast<std::uint64_t>(index + 1) << 32) | gRecords[index].generation;
}

detail::CoroutineRecord* RecordOf(std::uint64_t id, std::uint32_t* indexOut = nullptr) {
  if (id == 0) return nullptr;
  const std::uint64_t slot = (id >> 32) - 1;
  if (slot >= gRecords.size()) return nullptr;
  detail::CoroutineRecord& record = gRecords[slot];
  if (!record.inUse || record.generation != static_cast<std::uint32_t>(id)) return nullptr;
  if (indexOut != nullptr) *indexOut = static_cast<std::uint32_t>(slot);
  return &record;
}

void CloseOrderHoles() {
  if (!gOrderHasHoles || gPassDepth > 0) return;
  std::erase(gOrder, kNoRecord);
  gOrderHasHoles = false;
}

// A wait completes no earlier than the next frame's check, so a routine can never spin
// within one frame.
constexpr double kTimeSlack = 1e-9;

}  // namespace

// ---------------------------------------------------------------------------------
// Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
  promise_type& promise = finished.promise();
  // A stopped coroutine does not go back up into the routine that awaited this one.
  const bool stopped = promise.record != nullptr && promise.record->stopRequested;
  if (promise.continuation && !stopped) {
    if (promise.record != nullptr) promise.record->current = promise.continuation;
    return promise.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) const noexcept {
  promise_type& promise = child.promise();
  promise.continuation = parent;
  promise.record = parent.promise().record;
  if (promise.record != nullptr) promise.record->current = child;
  return child;
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  Debug::LogError("Exception in coroutine: " + what);
  if (record != nullptr) record->stopRequested = true;
}

namespace detail {

void Park(Routine::Handle step, WaitKind kind, double amount, const void* target) noexcept {
  CoroutineRecord* record = step.promise().record;
  if (record == nullptr) {
    Debug::LogError("A routine awaited outside a started coroutine; it will not resume");
    return;
  }
  record->current = step;
  record->wait = kind;
  record->parkedFrame = Time::frameCount();
  record->target = target;
  switch (kind) {
    case WaitKind::GameTime:
      record->due = Time::timeAsDouble() + amount;
      break;
    case WaitKind::RealTime:
      record->due = Time::realtimeAsDouble() + amount;
      break;
    case WaitKind::EndOfFrame: {
      gEndOfFrame.push_back(IdOf(record->index));
      break;
    }
    default:
      record->due = 0.0;
      break;
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// Coroutine

bool Coroutine::isRunning() const noexcept { return CoroutineScheduler::IsRunning(id_); }

bool Coroutine::Awaiter::await_ready() const noexcept { return !CoroutineScheduler::IsRunning(id); }

// ---------------------------------------------------------------------------------
// CoroutineScheduler

Coroutine CoroutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle || handle.done()) {
    if (handle) handle.destroy();
    return {};
  }
  std::uint32_t index;
  if (!gFreeRecords.empty()) {
    index = gFreeRecords.back();
    gFreeRecords.pop_back();
  } else {
    index = static_cast<std::uint32_t>(gRecords.size());
    gRecords.emplace_back();
  }
  detail::CoroutineRecord& record = gRecords[index];
  ++record.generation;
  record.index = index;
  record.inUse = true;
  record.running = false;
  record.stopRequested = false;
  record.wait = detail::WaitKind::Running;
  record.root = handle;
  record.current = handle;
  record.owner = Ref<Behaviour>(&owner);
  record.ownerIdentity = &owner;
  record.target = nullptr;
  handle.promise().record = &record;
  ++owner.coroutineCount_;
  ++gRunningCount;
  gOrder.push_back(index);

  const Coroutine result(IdOf(index));
  Resume(index);
  return result;
}

void CoroutineScheduler::Resume(std::uint32_t index) {
  detail::CoroutineRecord& record = gRecords[index];
  record.running = true;
  record.wait = detail::WaitKind::Running;
  record.current.resume();
  record.running = false;
  if (record.stopRequested || record.root.done()) Finish(index);
}

void CoroutineScheduler::Finish(std::uint32_t index) {
  detail::CoroutineRecord& record = gRecords[index];
  if (!record.inUse) return;
  if (record.running) {
    record.stopRequested = true;
    return;
  }
  record.inUse = false;
  ++record.generation;
  --gRunningCount;
  if (Behaviour* owner = record.owner.get()) --owner->coroutineCount_;
  record.owner.reset();
  record.ownerIdentity = nullptr;
  Routine::Handle root = record.root;
  record.root = {};
  record.current = {};
  record.target = nullptr;
  for (std::uint32_t& entry : gOrder) {
    if (entry == index) {
      entry = kNoRecord;
      gOrderHasHoles = true;
      break;
    }
  }
  gFreeRecords.push_back(index);
  // Destroying the root frame destroys nested frames with it (they are owned by the
  // awaiting frames). Done last: frame destructors may start or stop coroutines.
  if (root) root.destroy();
}

void CoroutineScheduler::Stop(const Coroutine& coroutine) {
  std::uint32_t index;
  if (RecordOf(coroutine.id_, &index) != nullptr) Finish(index);
}

void CoroutineScheduler::StopAll(Behaviour& owner) {
  const Behaviour* key = &owner;
  for (std::size_t i = 0; i < gOrder.size() && owner.coroutineCount_ > 0; ++i) {
    const std::uint32_t index = gOrder[i];
    if (index == kNoRecord) continue;
    detail::CoroutineRecord& record = gRecords[index];
    if (!record.inUse) continue;
    // Compared by identity: during the owner's teardown its handle is already dead.
    if (record.ownerIdentity == key) {
      if (record.running) {
        record.stopRequested = true;
        // The owner's count drops when the running step returns; do not count it twice.
        continue;
      }
      Finish(index);
    }
  }
}

bool CoroutineScheduler::IsRunning(std::uint64_t id) {
  const detail::CoroutineRecord* record = RecordOf(id);
  return record != nullptr && !record->stopRequested;
}

bool CoroutineScheduler::Ready(const detail::CoroutineRecord& record) {
  if (record.parkedFrame >= Time::frameCount()) return false;
  switch (record.wait) {
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::GameTime:
      return Time::timeAsDouble() + kTimeSlack >= record.due;
    case detail::WaitKind::RealTime:
      return Time::realtimeAsDouble() + kTimeSlack >= record.due;
    case detail::WaitKind::Until:
      return (*static_cast<const std::function<bool()>*>(record.target))();
    case detail::WaitKind::While:
      return !(*static_cast<const std::function<bool()>*>(record.target))();
    case detail::WaitKind::Coroutine:
      return !IsRunning(*static_cast<const std::uint64_t*>(record.target));
    case detail::WaitKind::Async: {
      return static_cast<const AsyncOperation::State*>(record.target)->isDone;
    }
    case detail::WaitKind::Running:
    case detail::WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void CoroutineScheduler::RunFramePhase() {
  CloseOrderHoles();
  ++gPassDepth;
  const std::size_t count = gOrder.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = gOrder[i];
    if (index == kNoRecord) continue;
    detail::CoroutineRecord& record = gRecords[index];
    if (!record.inUse || record.running) continue;
    if (!record.owner) {
      // The owner went away without stopping its routines (it never does normally).
      Finish(index);
      continue;
    }
    // A condition may stop this coroutine or destroy its owner; counted as running so
    // that its frame (which holds the condition) outlives the call.
    record.running = true;
    const bool ready = Ready(record);
    record.running = false;
    if (record.stopRequested) {
      Finish(index);
      continue;
    }
    if (ready) Resume(index);
  }
  --gPassDepth;
  CloseOrderHoles();
}

void CoroutineScheduler::RunEndOfFrame() {
  if (gEndOfFrame.empty()) return;
  // Waits parked while this phase runs belong to the next frame's end.
  static std::vector<std::uint64_t> due;
  due.swap(gEndOfFrame);
  ++gPassDepth;
  for (const std::uint64_t id : due) {
    std::uint32_t index;
    detail::CoroutineRecord* found = RecordOf(id, &index);
    if (found == nullptr) continue;
    detail::CoroutineRecord& record = *found;
    if (record.running || record.wait != detail::WaitKind::EndOfFrame) continue;
    if (!record.owner) {
      Finish(index);
      continue;
    }
    Resume(index);
  }
  --gPassDepth;
  due.clear();
  CloseOrderHoles();
}

std::size_t CoroutineScheduler::runningCount() { return gRunningCount; }

void CoroutineScheduler::Clear() {
  for (std::uint32_t index = 0; index < gRecords.size(); ++index) {
    detail::CoroutineRecord& record = gRecords[index];
    if (record.inUse && !record.running) Finish(index);
  }
  gEndOfFrame.clear();
  CloseOrderHoles();
}

}  // namespace engine
