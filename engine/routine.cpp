// Coroutine scheduling.
//
// A started coroutine is a record (its root frame and its owner; nested routines run in
// the same record) and an entry of the dense start-order list, which holds the frame
// that runs next and the stop flag. What a coroutine waits for lives in that frame. A
// parked coroutine also queues its frame and position: in the next-frame list, or in
// the list of every other wait the frame phase checks. The frame phase merges the two
// by position, so coroutines resume in start order whatever they wait for, and a
// coroutine that ended (a hole in the start-order list) or waits for something else
// since it queued is passed over: a finished or stopped routine is never resumed. The
// lists are reused from frame to frame, so a warm resume allocates nothing. Each frame
// carries its coroutine's position (the innermost frame's is kept right as the list
// closes its holes), so a wait queues itself without the scheduler telling it whose
// step runs; the list's first entry stands for every frame no started coroutine runs.
#include <algorithm>
#include <cassert>
#include <exception>
#include <mutex>
#include <new>
#include <string>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/routine.h"
#include "engine/time.h"

// Address sanitizer builds take every frame from the heap, so it sees each one; clang
// says so through __has_feature, g++ through __SANITIZE_ADDRESS__.
#if defined(ENGINE_FRAMES_FROM_HEAP)
#define ENGINE_FRAMES_FROM_HEAP 1
#elif defined(__SANITIZE_ADDRESS__)
#define ENGINE_FRAMES_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_FRAMES_FROM_HEAP 1
#endif
#endif

namespace engine {

namespace {

std::deque<detail::CoroutineRecord> gRecords;
std::vector<std::uint32_t> gFreeRecords;
// One entry per started coroutine, in start order; finished ones leave holes (null
// record) closed between passes.
// An entry is small (16 bytes) because a frame phase reads every one of them.
constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;
struct OrderEntry {
  // A hole's is the ended marker's frame.
  Routine::Handle current;
  // Index in gRecords; kNoRecord for a hole.
  std::uint32_t record;
  bool stopRequested;
};
// The list begins with the entry at kOutsidePosition, which stays for the program.
std::vector<OrderEntry> InitialOrder();
std::vector<OrderEntry> gOrder = InitialOrder();
// Beside each entry, what the innermost frame's wait looks at: a timed wait's due time,
// or the condition, coroutine id or operation of any other wait. Which member holds is
// told by the frame's wait kind, read first. Read only for waits other than the next
// frame.
union WaitData {
  double due;
  const void* target;
};
std::vector<WaitData> gWaits = std::vector<WaitData>(1, WaitData{.target = nullptr});
// The coroutines whose wait the frame phase checks (all but the next frame and the end
// of the frame).
detail::WaitQueue gOtherWaits;
// What a frame phase walks: the two queues as they stood when it began. Waits queued
// during the phase go to the queues above, for the next phase.
detail::WaitQueue gDueNextFrame;
detail::WaitQueue gDueOther;
// Scratch for the start of a phase: the next-frame waits queued since the last phase
// merged with those it kept.
detail::WaitQueue gMergedNextFrame;
bool gOrderHasHoles = false;
int gPassDepth = 0;
// Ids, not indexes: a record stopped and reused within the frame must not be resumed
// once per queued entry.
std::vector<std::uint64_t> gEndOfFrame;
std::uint32_t gRunningCount = 0;

// Starts under way: a first step runs inside each.
int gStartDepth = 0;
// Set when a step's coroutine must be looked at as it comes back: its root ran to its
// end, it threw, or a stop came while it ran; and whenever a coroutine ends, so that a
// frame phase resuming frames straight from its queue learns of it after the step.
// Only then does a resume read its entry again; the outermost resume clears it, so a
// stop met by a nested step is not lost.
bool gStepNeedsLook = false;
// The end of the run of queue entries a frame phase resumes in a row, as an address,
// and 0 whenever the look flag is set: the walk's one test after a resume is its loop
// test against this, so the flag costs the common step nothing of its own. 0 outside
// such a run.
std::uintptr_t gWalkLimit = 0;

void MarkStepNeedsLook() {
  gStepNeedsLook = true;
  gWalkLimit = 0;
}

// A coroutine is inside a step, or inside its wait condition, while its innermost
// frame waits for nothing: the resume (and the condition's check) marks the frame
// Running, and parking marks it with its wait. So a stop knows to wait until control
// comes back without the resume writing anything into the scheduler's lists.
bool InsideStep(const OrderEntry& entry) {
  const detail::WaitKind wait = entry.current.promise().wait;
  return wait == detail::WaitKind::Running || wait == detail::WaitKind::RunningQueued;
}

// Set when the frame a phase resumed from its queue entry stopped being its coroutine's
// innermost within the step (it awaited a nested routine, or ran to its end): that entry
// goes, whatever the coroutine waits for when the step returns. Comes with the look flag.
bool gQueuedFrameLeft = false;

// A stop of a coroutine inside a step: it ends when the step returns.
void RequestStop(OrderEntry& entry) {
  entry.stopRequested = true;
  MarkStepNeedsLook();
}

// What a hole's entry points at: a frame that is never resumed and whose wait always
// reads Running, so the next-frame walk passes a hole over by the one test of the frame
// it makes anyway.
Routine EndedMarkerRoutine() { co_return; }
Routine::Handle EndedMarker() {
  struct Marker {
    Routine::Handle frame = EndedMarkerRoutine().release();
    ~Marker() { frame.destroy(); }
  };
  static const Marker marker;
  return marker.frame;
}

// What the entry at kOutsidePosition points at: a frame that reads as waiting for the
// next frame, so the next-frame walk resumes it for each next-frame wait queued by a
// frame no started coroutine runs, and reports that wait each time.
struct Rearm {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle marker) const noexcept { marker.promise().wait = detail::WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};
Routine OutsideMarkerRoutine() {
  for (;;) {
    co_await Rearm{};
    detail::ReportWaitOutsideCoroutine();
  }
}
Routine::Handle OutsideMarker() {
  struct Marker {
    Routine::Handle frame = [] {
      Routine::Handle handle = OutsideMarkerRoutine().release();
      handle.resume();  // to its first Rearm
      return handle;
    }();
    ~Marker() { frame.destroy(); }
  };
  static const Marker marker;
  return marker.frame;
}

std::vector<OrderEntry> InitialOrder() { return {OrderEntry{OutsideMarker(), kNoRecord, false}}; }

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

OrderEntry& EntryOf(const detail::CoroutineRecord& record) { return gOrder[record.orderIndex]; }

#ifndef NDEBUG
// Owners stop their routines whenever they go, so a record in use has one: what debug
// builds check before a resume, where Release builds rely on it.
bool OwnerLives(const detail::CoroutineRecord& record) {
  return record.owner != nullptr && record.ownerHandle.get() == record.owner;
}
#endif

// Positions to records and back across the compaction, which keeps the order; entries
// of ended coroutines go (the count of those queued before the frame with them), so
// every entry left names a live coroutine's waiting frame.
void PositionsToRecords(detail::WaitQueue& queue) {
  detail::QueuedWait* out = queue.begin();
  detail::QueuedWait* const due = queue.begin() + queue.dueCount();
  std::uint32_t dueKept = 0;
  for (detail::QueuedWait* in = queue.begin(); in != queue.end(); ++in) {
    // An outside wait stays queued (as kNoRecord) until a phase reports it.
    const std::uint32_t record = gOrder[in->position].record;
    if (record == kNoRecord && in->position != detail::kOutsidePosition) continue;
    if (in < due) ++dueKept;
    *out++ = {in->frame, record};
  }
  queue.Truncate(out);
  queue.SetDueCount(dueKept);
}

void RecordsToPositions(detail::WaitQueue& queue) {
  for (detail::QueuedWait& item : queue) {
    item.position = item.position == kNoRecord ? detail::kOutsidePosition : gRecords[item.position].orderIndex;
  }
}

// Coroutines queued from now on may be out of start order.
void MarkQueuesOutOfOrder() {
  detail::gNextFrameWaits.MarkOutOfOrder();
  gOtherWaits.MarkOutOfOrder();
}

void CloseOrderHoles() {
  // Never under a running step (inside a phase or a start): its resume still holds its
  // position.
  if (!gOrderHasHoles || gPassDepth > 0 || gStartDepth > 0) return;
  PositionsToRecords(detail::gNextFrameWaits);
  PositionsToRecords(detail::gKeptNextFrameWaits);
  PositionsToRecords(gOtherWaits);
  // The outside entry stays first.
  std::size_t out = detail::kOutsidePosition + 1;
  for (std::size_t i = out; i < gOrder.size(); ++i) {
    const OrderEntry entry = gOrder[i];
    if (entry.record == kNoRecord) continue;
    gRecords[entry.record].orderIndex = static_cast<std::uint32_t>(out);
    // No step runs, so the entry's frame is its coroutine's innermost, the one whose
    // next wait queues the position it carries.
    entry.current.promise().position = static_cast<std::uint32_t>(out);
    gWaits[out] = gWaits[i];
    gOrder[out++] = entry;
  }
  gOrder.resize(out);
  gWaits.resize(out);
  gOrderHasHoles = false;
  RecordsToPositions(detail::gNextFrameWaits);
  RecordsToPositions(detail::gKeptNextFrameWaits);
  RecordsToPositions(gOtherWaits);
}

// Takes a queue for a phase to walk, in start order; the queue starts empty, with room
// for every coroutine. The entries queued before the frame began and those queued since
// are sorted apart: the later ones are all coroutines started since (positions above
// every earlier one), so the whole stays in start order and each part keeps its frame.
bool ByPosition(const detail::QueuedWait& a, const detail::QueuedWait& b) { return a.position < b.position; }

#ifndef NDEBUG
// In start order, but for the outside position's entries, which a frame resumed by hand
// may queue at any time.
bool InStartOrder(const detail::QueuedWait* first, const detail::QueuedWait* last) {
  std::uint32_t previous = 0;
  for (; first != last; ++first) {
    if (first->position == detail::kOutsidePosition) continue;
    if (first->position < previous) return false;
    previous = first->position;
  }
  return true;
}
#endif

void SortForPhase(detail::WaitQueue& due) {
  if (!due.inOrder()) {
    detail::QueuedWait* const split = due.begin() + due.dueCount();
    std::sort(due.begin(), split, ByPosition);
    std::sort(split, due.end(), ByPosition);
    assert(InStartOrder(due.begin(), due.end()));
  }
  due.MarkInOrder();
}

void TakeForPhase(detail::WaitQueue& queue, detail::WaitQueue& due) {
  std::swap(queue, due);
  SortForPhase(due);
  queue.Clear();
  queue.Reserve(gOrder.size());
}

void Merge(const detail::QueuedWait* a, const detail::QueuedWait* aEnd, const detail::QueuedWait* b,
           const detail::QueuedWait* bEnd, detail::WaitQueue& out) {
  while (a != aEnd && b != bEnd) out.Push(ByPosition(*b, *a) ? *b++ : *a++);
  for (; a != aEnd; ++a) out.Push(*a);
  for (; b != bEnd; ++b) out.Push(*b);
}

// The next-frame waits a phase walks, into `due`: the entries the last phase kept and
// those queued since, each in start order, merged by position, the due ones of both
// (queued before this frame began) ahead of the rest. The due ones of either list are
// all older coroutines than the others (those queued since the frame began were started
// since), so the whole stays in start order. When nothing queued since, the kept list is
// walked as it stands.
void TakeNextFrameWaitsForPhase(detail::WaitQueue& due) {
  detail::WaitQueue& kept = detail::gKeptNextFrameWaits;
  detail::WaitQueue& queued = detail::gNextFrameWaits;
  if (queued.size() == 0) {
    std::swap(kept, due);
  } else {
    SortForPhase(queued);
    gMergedNextFrame.Clear();
    gMergedNextFrame.Reserve(kept.size() + queued.size());
    const detail::QueuedWait* const keptSplit = kept.begin() + kept.dueCount();
    const detail::QueuedWait* const queuedSplit = queued.begin() + queued.dueCount();
    Merge(kept.begin(), keptSplit, queued.begin(), queuedSplit, gMergedNextFrame);
    const std::uint32_t dueCount = static_cast<std::uint32_t>(gMergedNextFrame.size());
    Merge(keptSplit, kept.end(), queuedSplit, queued.end(), gMergedNextFrame);
    gMergedNextFrame.SetDueCount(dueCount);
    assert(InStartOrder(gMergedNextFrame.begin(), gMergedNextFrame.end()));
    std::swap(gMergedNextFrame, due);
    kept.Clear();
  }
  queued.Clear();
  queued.Reserve(gOrder.size());
}

// The owner's list of records.
void LinkToOwner(detail::CoroutineRecord& record, Behaviour& owner, detail::CoroutineRecord*& first) {
  record.owner = &owner;
  record.ownerPrev = nullptr;
  record.ownerNext = first;
  if (first != nullptr) first->ownerPrev = &record;
  first = &record;
}

// Routine frames by size class (multiples of kFrameGranule up to kPooledFrameLimit).
// Address sanitizer builds take every frame from the heap, so it still sees frames.
#if !defined(ENGINE_FRAMES_FROM_HEAP)
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kPooledFrameLimit = 2048;
struct PooledFrame {
  PooledFrame* next;
};
PooledFrame* gFramePool[kPooledFrameLimit / kFrameGranule + 1] = {};
std::mutex gFramePoolMutex;
// Frames are cut from blocks of this size, so routines started together sit side by
// side in memory and a frame phase walks through their frames as the hardware
// prefetches them, as it would through one array. Blocks live for the program.
constexpr std::size_t kFrameBlockSize = 16 * 1024;

// Refills an empty size class from a new block; called with the pool locked.
PooledFrame* CarveFrames(std::size_t sizeClass) {
  const std::size_t frameSize = sizeClass * kFrameGranule;
  const std::size_t frames = std::max<std::size_t>(1, kFrameBlockSize / frameSize);
  auto* block = static_cast<unsigned char*>(::operator new(frames * frameSize, std::align_val_t{kFrameGranule}));
  // Linked in address order: the next frames taken follow one another.
  PooledFrame* first = nullptr;
  for (std::size_t i = frames; i-- > 0;) {
    auto* frame = reinterpret_cast<PooledFrame*>(block + i * frameSize);
    frame->next = first;
    first = frame;
  }
  return first;
}
#endif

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
  // The frame a phase resumed from its entry ends within its step: the entry goes.
  if (promise.wait == detail::WaitKind::RunningQueued) [[unlikely]] {
    gQueuedFrameLeft = true;
    MarkStepNeedsLook();
  }
  const bool started = promise.position != detail::kOutsidePosition;
  // A stopped coroutine does not go back up into the routine that awaited this one.
  const bool stopped = started && gOrder[promise.position].stopRequested;
  if (promise.continuation && !stopped) {
    // The awaiting frame is the innermost again; its position may have moved meanwhile.
    promise.continuation.promise().position = promise.position;
    if (started) gOrder[promise.position].current = promise.continuation;
    return promise.continuation;
  }
  // Back to the resume, which finishes the coroutine.
  MarkStepNeedsLook();
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) const noexcept {
  promise_type& promise = child.promise();
  // A frame the phase resumed from its entry came off it as it awaited (await_transform):
  // when it is the innermost again, its next wait queues itself.
  assert(parent.promise().wait != detail::WaitKind::RunningQueued);
  promise.continuation = parent;
  promise.position = parent.promise().position;
  if (promise.position != detail::kOutsidePosition) gOrder[promise.position].current = child;
  return child;
}

void Routine::promise_type::LeaveQueuedEntry() noexcept {
  wait = detail::WaitKind::Running;
  gQueuedFrameLeft = true;
  MarkStepNeedsLook();
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (position == detail::kOutsidePosition) {
    BehaviourRegistry::ReportException(nullptr, "a coroutine step");
    return;
  }
  OrderEntry& entry = gOrder[position];
  BehaviourRegistry::ReportException(gRecords[entry.record].owner, "a coroutine step");
  RequestStop(entry);
}

namespace detail {

void WaitQueue::Reserve(std::size_t size) {
  if (storage_.size() >= size) return;
  const std::size_t queued = this->size();
  storage_.resize(std::max<std::size_t>(size, 2 * storage_.size()));
  items_ = storage_.data();
  tail_ = items_ + queued;
  limit_ = items_ + storage_.size();
}

void WaitQueue::GrowAndPush(Routine::Handle frame, std::uint32_t position) noexcept {
  Reserve(std::max<std::size_t>(16, 2 * storage_.size()));
  *tail_++ = {frame, position};
}

void* AllocateFrame(std::size_t size) {
#if defined(ENGINE_FRAMES_FROM_HEAP)
  return ::operator new(size);
#else
  if (size > kPooledFrameLimit) return ::operator new(size);
  const std::size_t sizeClass = (size + kFrameGranule - 1) / kFrameGranule;
  std::lock_guard lock(gFramePoolMutex);
  PooledFrame* frame = gFramePool[sizeClass];
  // Aligned to the granule, so a frame of one granule takes one cache line.
  if (frame == nullptr) frame = CarveFrames(sizeClass);
  gFramePool[sizeClass] = frame->next;
  return frame;
#endif
}

void FreeFrame(void* frame, std::size_t size) noexcept {
#if defined(ENGINE_FRAMES_FROM_HEAP)
  static_cast<void>(size);
  ::operator delete(frame);
#else
  if (size > kPooledFrameLimit) {
    ::operator delete(frame);
    return;
  }
  const std::size_t sizeClass = (size + kFrameGranule - 1) / kFrameGranule;
  std::lock_guard lock(gFramePoolMutex);
  auto* freed = static_cast<PooledFrame*>(frame);
  freed->next = gFramePool[sizeClass];
  gFramePool[sizeClass] = freed;
#endif
}

void ReportWaitOutsideCoroutine() noexcept {
  Debug::LogError("A routine awaited outside a started coroutine; it will not resume");
}

#ifndef NDEBUG
bool IsInnermostAt(std::uint32_t position, Routine::Handle step) noexcept {
  return position < gOrder.size() && gOrder[position].record != kNoRecord && gOrder[position].current == step;
}
#endif

void Park(Routine::Handle step, WaitKind kind, double amount, const void* target) noexcept {
  Routine::promise_type& promise = step.promise();
  const std::uint32_t position = promise.position;
  if (position == kOutsidePosition) {
    ReportWaitOutsideCoroutine();
    return;
  }
  OrderEntry& entry = gOrder[position];
  entry.current = step;
  WaitData& data = gWaits[position];
  promise.wait = kind;
  promise.parkedFrame = gFrameCount;
  switch (kind) {
    case WaitKind::GameTime:
      data.due = Time::timeAsDouble() + amount;
      break;
    case WaitKind::RealTime:
      data.due = Time::realtimeAsDouble() + amount;
      break;
    case WaitKind::EndOfFrame:
      data.target = nullptr;
      gEndOfFrame.push_back(IdOf(entry.record));
      return;
    case WaitKind::NextFrame:
      gNextFrameWaits.Push(step, position);
      return;
    default:
      data.target = target;
      break;
  }
  gOtherWaits.Push(step, position);
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// Coroutine

bool Coroutine::isRunning() const noexcept { return CoroutineScheduler::IsRunning(id_); }

bool Coroutine::Awaiter::await_ready() const noexcept { return !CoroutineScheduler::IsRunning(id); }

// ---------------------------------------------------------------------------------
// CoroutineScheduler

// `position` is the coroutine's entry in the start-order list; `outermost` when no
// other step is running. A step that parked set its wait in its (then) innermost frame
// and queued itself (the frame knows its position); the resume reads nothing after it
// unless the step ended its coroutine or a stop came meanwhile.
inline void CoroutineScheduler::Resume(Routine::Handle step, std::uint32_t position, bool outermost) {
  // Running: no phase takes it for a waiting one, and a stop waits, until it parks.
  step.promise().wait = detail::WaitKind::Running;
  step.resume();
  if (gStepNeedsLook) [[unlikely]] AfterStep(position, outermost);
}

inline void CoroutineScheduler::ResumeAt(std::size_t position, bool outermost) {
  Resume(gOrder[position].current, static_cast<std::uint32_t>(position), outermost);
}

void CoroutineScheduler::AfterStep(std::uint32_t position, bool outermost) {
  // The step may have started coroutines: the list may have moved, never reordered.
  const OrderEntry& entry = gOrder[position];
  // The outside marker's step (its report) ends nothing of its own. Out of the step,
  // though a root that ran to its end still reads as inside one.
  if (entry.record != kNoRecord && (entry.stopRequested || gRecords[entry.record].root.done())) End(entry.record);
  // Every step still inside looks at its own coroutine as it returns; the outermost
  // is the last of them. Cleared after the end, which sets the flag too.
  if (outermost) gStepNeedsLook = false;
}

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
  record.root = handle;
  LinkToOwner(record, owner, owner.firstCoroutine_);
#ifndef NDEBUG
  record.ownerHandle = Ref<Behaviour>(&owner);
#endif
  handle.promise().position = static_cast<std::uint32_t>(gOrder.size());
  ++owner.coroutineCount_;
  ++gRunningCount;
  const std::size_t position = gOrder.size();
  record.orderIndex = static_cast<std::uint32_t>(position);
  gOrder.push_back({handle, index, false});
  gWaits.push_back(WaitData{.target = nullptr});
  // Every coroutine may queue once in each.
  detail::gNextFrameWaits.Reserve(gOrder.size());
  gOtherWaits.Reserve(gOrder.size());
  // Started inside a phase, or inside another coroutine's step: its first step may
  // queue it before the coroutines whose positions are below its own.
  if (gPassDepth > 0 || gStartDepth > 0) MarkQueuesOutOfOrder();

  const Coroutine result(IdOf(index));
  const bool outermost = gStartDepth == 0 && gPassDepth == 0;
  ++gStartDepth;
  ResumeAt(position, outermost);
  --gStartDepth;
  return result;
}

void CoroutineScheduler::Detach(detail::CoroutineRecord& record) {
  Behaviour* owner = record.owner;
  if (owner == nullptr) return;
  if (record.ownerPrev != nullptr) {
    record.ownerPrev->ownerNext = record.ownerNext;
  } else {
    owner->firstCoroutine_ = record.ownerNext;
  }
  if (record.ownerNext != nullptr) record.ownerNext->ownerPrev = record.ownerPrev;
  record.ownerPrev = record.ownerNext = nullptr;
  record.owner = nullptr;
#ifndef NDEBUG
  record.ownerHandle.reset();
#endif
  --owner->coroutineCount_;
}

void CoroutineScheduler::Finish(std::uint32_t index) {
  detail::CoroutineRecord& record = gRecords[index];
  if (!record.inUse) return;
  OrderEntry& entry = EntryOf(record);
  if (InsideStep(entry)) {
    RequestStop(entry);
    return;
  }
  End(index);
}

void CoroutineScheduler::End(std::uint32_t index) {
  detail::CoroutineRecord& record = gRecords[index];
  OrderEntry& entry = EntryOf(record);
  record.inUse = false;
  ++record.generation;
  --gRunningCount;
  Detach(record);
  Routine::Handle root = record.root;
  record.root = {};
  entry = OrderEntry{EndedMarker(), kNoRecord, false};
  gOrderHasHoles = true;
  // A phase walking its queue learns of it as the step it runs returns.
  MarkStepNeedsLook();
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
  // Only this owner's records. One whose step is running is detached from the owner
  // now (the owner may be going away) and ends when the step returns.
  while (detail::CoroutineRecord* record = owner.firstCoroutine_) {
    if (InsideStep(EntryOf(*record))) {
      RequestStop(EntryOf(*record));
      Detach(*record);
    } else {
      Finish(record->index);
    }
  }
}

bool CoroutineScheduler::IsRunning(std::uint64_t id) {
  const detail::CoroutineRecord* record = RecordOf(id);
  return record != nullptr && !EntryOf(*record).stopRequested;
}

bool CoroutineScheduler::Ready(detail::WaitKind kind, int parkedFrame, std::size_t position) {
  if (parkedFrame >= detail::gFrameCount) return false;
  // The kind says which member of the wait's data was written.
  const WaitData& data = gWaits[position];
  const void* const target =
      kind == detail::WaitKind::GameTime || kind == detail::WaitKind::RealTime ? nullptr : data.target;
  switch (kind) {
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::GameTime:
      return Time::timeAsDouble() + kTimeSlack >= data.due;
    case detail::WaitKind::RealTime:
      return Time::realtimeAsDouble() + kTimeSlack >= data.due;
    case detail::WaitKind::Until:
      return (*static_cast<const std::function<bool()>*>(target))();
    case detail::WaitKind::While:
      return !(*static_cast<const std::function<bool()>*>(target))();
    case detail::WaitKind::Coroutine:
      return !IsRunning(*static_cast<const std::uint64_t*>(target));
    case detail::WaitKind::Async: {
      return static_cast<const AsyncOperation::State*>(target)->isDone;
    }
    case detail::WaitKind::Running:
    case detail::WaitKind::RunningQueued:
    case detail::WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void CoroutineScheduler::RunCheckedNextFrameWait(const detail::QueuedWait& queued, bool due, bool outermost) {
  const std::uint32_t position = queued.position;
  const OrderEntry& entry = gOrder[position];
  // Ended (a hole, whose marker reads Running) or inside a step (Running): nothing to
  // resume. Only the list's own frame is read, never the queued one, which an ended
  // coroutine's may no longer be. The outside marker is resumed as any coroutine, to
  // report the wait.
  const Routine::promise_type& waiting = entry.current.promise();
  if (waiting.wait != detail::WaitKind::NextFrame) return;
  assert(position == detail::kOutsidePosition || entry.record != kNoRecord);
  assert(position == detail::kOutsidePosition || OwnerLives(gRecords[entry.record]));
  if (due) {
    Resume(entry.current, position, outermost);
  } else {
    // Parked in this very frame (started during Update): next frame's.
    detail::QueueNextFrameWait(entry.current, position);
  }
}

inline void CoroutineScheduler::ResumeQueued(const detail::QueuedWait& queued) {
  // The outside position's entries were reported ahead of the rest.
  assert(queued.position != detail::kOutsidePosition);
  // No coroutine ended since the queue was known good, so the queued frame is its live
  // coroutine's innermost and still waits for the next frame: nothing else resumes a
  // frame that waits for it.
  assert(detail::IsInnermostAt(queued.position, queued.frame));
  assert(queued.frame.promise().wait == detail::WaitKind::NextFrame);
  assert(OwnerLives(gRecords[gOrder[queued.position].record]));
  Routine::Handle step = queued.frame;
  step.promise().wait = detail::WaitKind::RunningQueued;
  step.resume();
  // Every way out of the step but the next-frame wait in place sets the flag (the end
  // of any coroutine, a stop, a throw, the frame's own end, and any other await, which
  // takes the frame off its entry first), so without it the frame is live and parked in
  // place.
  assert(gStepNeedsLook || step.promise().wait == detail::WaitKind::NextFrame);
}

inline unsigned CoroutineScheduler::RunQueuedNextFrameWait(const detail::QueuedWait& queued, bool outermost) {
  ResumeQueued(queued);
  if (!gStepNeedsLook) [[likely]] return kQueuedKeep;
  return AfterQueuedStep(queued, outermost);
}

unsigned CoroutineScheduler::AfterQueuedStep(const detail::QueuedWait& queued, bool outermost) {
  if (gStepNeedsLook) AfterStep(queued.position, outermost);
  const bool left = gQueuedFrameLeft;
  gQueuedFrameLeft = false;
  const unsigned stop = gOrderHasHoles ? kQueuedStop : 0;
  const OrderEntry& entry = gOrder[queued.position];
  // Ended, or the frame is no longer the one that parks: its next wait queues itself.
  if (left || entry.record == kNoRecord) return stop;
  assert(entry.current == queued.frame);
  // Any other wait took the frame off its entry as it awaited (so `left`).
  assert(queued.frame.promise().wait == detail::WaitKind::NextFrame);
  return stop | kQueuedKeep;
}

template <bool kOutermost>
detail::QueuedWait* CoroutineScheduler::RunQueuedNextFrameWaits(detail::QueuedWait* first, detail::QueuedWait* last,
                                                                detail::QueuedWait*& out) {
  // Entries that stay stand where they are until the first goes. They are resumed in a
  // row, each followed by the loop's test alone: the look flag clears the limit it
  // tests against, and the entry just resumed is then looked at.
  if (out == first) {
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(last);
    for (;;) {
      if (first == last) {
        out = first;
        return first;
      }
      // A step inside which this phase runs leaves the flag set for its own resume.
      gWalkLimit = gStepNeedsLook ? 0 : end;
      do {
        ResumeQueued(*first);
      } while (reinterpret_cast<std::uintptr_t>(++first) < gWalkLimit);
      gWalkLimit = 0;
      // Without the flag the run reached the end.
      if (!gStepNeedsLook) continue;
      // The entry just resumed, found again from the cursor: kept aside instead, it would
      // cost the run a copy per step.
      asm("" : "+r"(first));
      const unsigned result = AfterQueuedStep(first[-1], kOutermost);
      if (result == kQueuedKeep) continue;
      out = (result & kQueuedKeep) != 0 ? first : first - 1;
      if ((result & kQueuedStop) != 0) return first;
      break;
    }
  }
  while (first != last) {
    const detail::QueuedWait queued = *first++;
    const unsigned result = RunQueuedNextFrameWait(queued, kOutermost);
    if ((result & kQueuedKeep) != 0) *out++ = queued;
    if ((result & kQueuedStop) != 0) break;
  }
  return first;
}

void CoroutineScheduler::RunOtherWait(std::uint32_t position, bool outermost) {
  const OrderEntry& entry = gOrder[position];
  if (entry.record == kNoRecord) return;
  assert(OwnerLives(gRecords[entry.record]));
  // The frame stays put while it is marked running, whatever the condition does to the
  // list.
  Routine::promise_type& waiting = entry.current.promise();
  const detail::WaitKind kind = waiting.wait;
  switch (kind) {
    case detail::WaitKind::Running:  // inside a step
    case detail::WaitKind::RunningQueued:
    case detail::WaitKind::NextFrame:
    case detail::WaitKind::EndOfFrame:
      return;  // waits for something else since it queued
    default:
      break;
  }
  // A condition may stop this coroutine or destroy its owner; marked running so that
  // its frame (which holds the condition) outlives the call.
  waiting.wait = detail::WaitKind::Running;
  bool ready = false;
  try {
    ready = Ready(kind, waiting.parkedFrame, position);
  } catch (...) {
    // A condition that throws ends its coroutine; the frame goes on.
    BehaviourRegistry::ReportException(gRecords[gOrder[position].record].owner, "a coroutine's wait condition");
    gOrder[position].stopRequested = true;
  }
  if (gOrder[position].stopRequested) {
    End(gOrder[position].record);
  } else if (ready) {
    ResumeAt(position, outermost);
  } else {
    waiting.wait = kind;
    gOtherWaits.Push(gOrder[position].current, position);
  }
}

// The phase resumes each due next-frame wait straight from its queue entry (the frame
// and the position the routine queued), reading nothing of the scheduler's lists: the
// frame's resume is the first memory it touches. A frame that waits for the next frame
// again keeps its entry, so the common step queues nothing and the kept entries stay in
// start order. That holds while no coroutine has ended since the queue was known good:
// the compaction before the phase drops the entries of ended coroutines, and an end sets
// the look flag the resume tests anyway, so from the first end in the phase on (holes
// left in the start-order list) the walk goes through the list by position, as it does
// for every entry when the phase began with holes (no compaction under a running step);
// those steps queue their next waits afresh.
void CoroutineScheduler::RunFramePhase() {
  if (gPassDepth > 0) [[unlikely]] {
    RefuseNestedPhase();
    return;
  }
  CloseOrderHoles();
  ++gPassDepth;
  const bool outermost = gStartDepth == 0;
  TakeNextFrameWaitsForPhase(gDueNextFrame);
  TakeForPhase(gOtherWaits, gDueOther);
  bool trusted = !gOrderHasHoles;
  // Both queues in start order, merged: the coroutines resume in start order whatever
  // they wait for. Only what queued before the phase is walked.
  detail::QueuedWait* const next = gDueNextFrame.begin();
  const std::uint32_t nextCount = static_cast<std::uint32_t>(gDueNextFrame.size());
  const std::uint32_t dueCount = gDueNextFrame.dueCount();
  // Where the next kept entry goes.
  detail::QueuedWait* out = next;
  std::uint32_t n = 0;
  // Waits queued by frames no started coroutine runs sort first: reported here.
  for (; n < dueCount && next[n].position == detail::kOutsidePosition; ++n) {
    RunCheckedNextFrameWait(next[n], true, outermost);
  }
  assert(std::none_of(next + n, next + dueCount,
                      [](const detail::QueuedWait& queued) { return queued.position == detail::kOutsidePosition; }));
  trusted = trusted && !gOrderHasHoles;
  for (const detail::QueuedWait& other : gDueOther) {
    for (; n < nextCount && next[n].position < other.position; ++n) {
      if (trusted && n < dueCount) {
        const detail::QueuedWait queued = next[n];
        const unsigned result = RunQueuedNextFrameWait(queued, outermost);
        if ((result & kQueuedKeep) != 0) *out++ = queued;
        trusted = (result & kQueuedStop) == 0;
      } else {
        RunCheckedNextFrameWait(next[n], n < dueCount, outermost);
      }
    }
    RunOtherWait(other.position, outermost);
    trusted = trusted && !gOrderHasHoles;
  }
  // The rest, the common case, with what each resume tests known up front.
  const std::uint32_t dueEnd = std::max(n, std::min(nextCount, dueCount));
  if (trusted) {
    n = static_cast<std::uint32_t>((outermost ? RunQueuedNextFrameWaits<true>(next + n, next + dueEnd, out)
                                              : RunQueuedNextFrameWaits<false>(next + n, next + dueEnd, out)) -
                                   next);
  }
  for (; n < dueEnd; ++n) RunCheckedNextFrameWait(next[n], true, outermost);
  for (; n < nextCount; ++n) RunCheckedNextFrameWait(next[n], false, outermost);
  // The kept entries wait for the next frame, which has not begun.
  gDueNextFrame.Truncate(out);
  gDueNextFrame.SetDueCount(0);
  gDueNextFrame.MarkInOrder();
  std::swap(gDueNextFrame, detail::gKeptNextFrameWaits);
  gDueNextFrame.Clear();
  gDueOther.Clear();
  --gPassDepth;
  CloseOrderHoles();
}

void CoroutineScheduler::RefuseNestedPhase() {
  Debug::LogError("A coroutine phase was started inside another (a frame stepped from a routine or its wait); it is refused");
  assert(!"a coroutine phase started inside another");
}

void CoroutineScheduler::RunEndOfFrame() {
  if (gEndOfFrame.empty()) return;
  if (gPassDepth > 0) [[unlikely]] {
    RefuseNestedPhase();
    return;
  }
  // Waits parked while this phase runs belong to the next frame's end.
  static std::vector<std::uint64_t> due;
  due.swap(gEndOfFrame);
  ++gPassDepth;
  const bool outermost = gPassDepth == 1 && gStartDepth == 0;
  for (const std::uint64_t id : due) {
    detail::CoroutineRecord* record = RecordOf(id);
    if (record == nullptr) continue;
    // One inside a step waits for nothing (Running).
    const OrderEntry& entry = EntryOf(*record);
    if (entry.current.promise().wait != detail::WaitKind::EndOfFrame) continue;
    assert(OwnerLives(*record));
    // Queued again in the order they parked for the end of the frame.
    MarkQueuesOutOfOrder();
    ResumeAt(record->orderIndex, outermost);
  }
  --gPassDepth;
  due.clear();
  CloseOrderHoles();
}

std::size_t CoroutineScheduler::runningCount() { return gRunningCount; }

void CoroutineScheduler::Clear() {
  for (std::uint32_t index = 0; index < gRecords.size(); ++index) {
    detail::CoroutineRecord& record = gRecords[index];
    if (record.inUse && !InsideStep(EntryOf(record))) Finish(index);
  }
  gEndOfFrame.clear();
  CloseOrderHoles();
  // With every coroutine gone, no wait is left to check.
  if (gOrder.size() == detail::kOutsidePosition + 1) {
    detail::gNextFrameWaits.Clear();
    detail::gKeptNextFrameWaits.Clear();
    gOtherWaits.Clear();
  }
}

}  // namespace engine
