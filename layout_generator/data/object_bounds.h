#pragma once
// Helpers of the generator: the bounds of an object tree, the socket rule, lookups up a
// hierarchy, and the colours of the debug outlines.
#include <cstdint>
#include <iterator>

#include "engine/game_object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/transform.h"

namespace ObjectBounds {
// The world box enclosing every mesh renderer and collider under the object (inactive
// ones when asked); centre and size 0 when nothing counts. The engine has one renderer
// kind, so the flag that leaves out a secondary kind has nothing to leave out.
engine::Bounds Calculate(const engine::GameObject& object, bool includeInactive, bool ignoreSecondaryRenderers);
}  // namespace ObjectBounds

namespace DoorwaySockets {
constexpr bool CanConnect(std::int32_t a, std::int32_t b) { return a == b; }
}  // namespace DoorwaySockets

namespace GizmoColours {
inline constexpr engine::Color Primary{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Color Secondary{0.39f, 0.58f, 0.93f, 1.0f};
}  // namespace GizmoColours

namespace HierarchyUtility {

// The first T on the object (when it is active by its own flag, or inactive ones are
// asked for), else on its parent, and so on up to the root.
template <class T>
T* FindComponentUpwards(const engine::GameObject* object, bool includeInactive) {
  for (; object != nullptr; object = object->transform()->parent() ? object->transform()->parent()->gameObject() : nullptr) {
    if (!object->activeSelf() && !includeInactive) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

// A lazy sequence of the T components of the object (in component order), then of its
// parent, up to the root. Each enumeration starts over.
template <class T>
class UpwardComponents {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T**;
    using reference = T*;

    iterator() = default;
    iterator(const engine::GameObject* object, bool includeInactive) : object_(object), includeInactive_(includeInactive) {
      Settle();
    }
    T* operator*() const { return static_cast<T*>(dynamic_cast<T*>(object_->GetComponentAt(index_))); }
    iterator& operator++() {
      ++index_;
      Settle();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return object_ == other.object_ && (object_ == nullptr || index_ == other.index_); }

   private:
    // Moves to the next T at or after the current place.
    void Settle() {
      while (object_ != nullptr) {
        if (object_->activeSelf() || includeInactive_) {
          for (; index_ < object_->componentCount(); ++index_) {
            if (dynamic_cast<T*>(object_->GetComponentAt(index_)) != nullptr) return;
          }
        }
        engine::Transform* parent = object_->transform()->parent();
        object_ = parent != nullptr ? parent->gameObject() : nullptr;
        index_ = 0;
      }
    }
    const engine::GameObject* object_ = nullptr;
    std::size_t index_ = 0;
    bool includeInactive_ = false;
  };

  UpwardComponents(const engine::GameObject* object, bool includeInactive) : object_(object), includeInactive_(includeInactive) {}
  iterator begin() const { return iterator(object_, includeInactive_); }
  iterator end() const { return iterator(); }

 private:
  const engine::GameObject* object_;
  bool includeInactive_;
};

template <class T>
UpwardComponents<T> EnumerateComponentsUpwards(const engine::GameObject* object, bool includeInactive) {
  return UpwardComponents<T>(object, includeInactive);
}

}  // namespace HierarchyUtility
