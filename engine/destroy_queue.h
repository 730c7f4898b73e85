#pragma once
// The deferred-destroy queue. It holds handles, not pointers, so an object destroyed
// some other way in the meantime is simply skipped; the frame loop flushes it last in
// the frame, after everything that could still look at the objects.
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

class DestroyQueue {
 public:
  static void Push(Object* object, double dueGameTime);
  // Destroys everything due by the current game time, including what those destroys
  // queue for now.
  static void Flush();
  static void Clear();
  static std::size_t pendingCount();
};

}  // namespace engine
