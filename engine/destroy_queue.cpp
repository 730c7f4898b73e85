#include "engine/destroy_queue.h"

#include "engine/time.h"

namespace engine {

namespace {

struct Pending {
  Ref<Object> object;
  double due;
};

std::vector<Pending> gPending;

// Due times computed from game time in the same frame compare equal; the slack keeps
// a delay that is a whole number of frames from slipping a frame to rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

void DestroyQueue::Push(Object* object, double dueGameTime) { gPending.push_back({Ref<Object>(object), dueGameTime}); }

void DestroyQueue::Flush() {
  const double now = Time::timeAsDouble() + kTimeSlack;
  // Index walk: destroys may queue more (OnDestroy calling Destroy), which are flushed
  // in the same pass when due.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < gPending.size(); ++i) {
    if (gPending[i].due > now) {
      if (gPending[i].object) gPending[kept++] = gPending[i];
      continue;
    }
    Object* object = gPending[i].object.get();
    if (object != nullptr) Object::DestroyImmediate(object);
  }
  gPending.resize(kept);
}

void DestroyQueue::Clear() { gPending.clear(); }

std::size_t DestroyQueue::pendingCount() { return gPending.size(); }

}  // namespace engine
