#pragma once
// A watch over a component that code it calls may destroy. It looks the component's
// handle up only once the engine's structure version has moved since the watch was
// taken: every destroy of a component moves that version before it returns, so while it
// stands a handle that was taken still resolves.
#include <cstdint>

#include "engine/ref.h"
#include "engine/structure_version.h"

namespace engine {

template <class T>
class ComponentWatch {
 public:
  explicit ComponentWatch(T* component) : handle_(component), structure_(StructureVersion()) {}

  // False once the component is destroyed (or was already when the watch was taken).
  bool alive() const { return handle_.key() != 0 && (StructureVersion() == structure_ || handle_.get() != nullptr); }
  const Ref<T>& handle() const { return handle_; }

 private:
  Ref<T> handle_;
  std::uint64_t structure_;
};

}  // namespace engine
