#pragma once
// engine::Ref<T>: the weak handle every cross-object reference goes through. It holds a
// slot and a generation, never a pointer, and resolves through the object table, so a
// destroyed object is null to everyone who still holds it, even after its slot has
// been reused by a new object.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/object.h"

namespace engine {

namespace detail {
// The object table: one entry per handle slot, kept by the object code. Read inline,
// since every Ref resolves through it and many of them are resolved per control per
// render.
struct HandleSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};
inline const HandleSlot* gHandleSlots = nullptr;
inline std::uint32_t gHandleSlotCount = 0;
// The live object in `slot` if its generation still matches, else null.
inline Object* ResolveHandle(std::uint32_t slot, std::uint32_t generation) noexcept {
  if (slot >= gHandleSlotCount) return nullptr;
  const HandleSlot& entry = gHandleSlots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}
// While an object tree is being cloned, maps handles of the original tree to the clone
// so that copied references point into the clone. Identity otherwise.
void RemapHandle(std::uint32_t& slot, std::uint32_t& generation) noexcept;
// True while a clone is being made (checked inline so plain copies stay cheap).
inline bool gCloning = false;
}  // namespace detail

// The clone rule: every way a Ref is copied or moved (copy, converting copy, assignment,
// move) redirects it into the clone while Instantiate copies a tree, so a component's
// references point into its own clone whatever its copy constructor does. A hashed
// container could not follow (its buckets stay where the old keys hashed), so Ref is
// no key of std::unordered_* containers: there is no std::hash for it. Key by `key()`
// where a hashed lookup is needed outside cloned state.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object != nullptr && !object->isDestroyed()) {
      const Object* base = object;
      slot_ = base->slot_;
      generation_ = base->generation_;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : slot_(other.slot_), generation_(other.generation_) {
    Remap();
  }

  Ref(const Ref& other) noexcept : slot_(other.slot_), generation_(other.generation_) { Remap(); }
  Ref(Ref&& other) noexcept : slot_(other.slot_), generation_(other.generation_) { Remap(); }
  Ref& operator=(const Ref& other) noexcept {
    slot_ = other.slot_;
    generation_ = other.generation_;
    Remap();
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    slot_ = other.slot_;
    generation_ = other.generation_;
    Remap();
    return *this;
  }

  // The object while it lives; null once it is destroyed. The pointer is valid for the
  // current call only: keep the Ref, not the pointer.
  T* get() const noexcept {
    if (slot_ == 0) return nullptr;
    Object* object = detail::ResolveHandle(slot_, generation_);
    return object != nullptr ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }

  // A handle of a derived type when the object is one, else an empty handle.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void reset() noexcept { slot_ = 0, generation_ = 0; }

  // Identity of the handle: two handles to the same object are equal, alive or not.
  template <class U>
  bool operator==(const Ref<U>& other) const noexcept {
    return slot_ == other.slot_ && generation_ == other.generation_;
  }
  // Compares liveness, as a destroyed object equals null.
  bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

  std::uint64_t key() const noexcept { return (std::uint64_t{slot_} << 32) | generation_; }

 private:
  template <class U>
  friend class Ref;

  void Remap() noexcept {
    if (detail::gCloning) detail::RemapHandle(slot_, generation_);
  }

  // Slot 0 is never handed out, so a default handle is empty without a lookup.
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
