#pragma once
// A count that changes whenever what some subtree of objects holds may have changed: an
// object made, moved, reordered, activated, deactivated or destroyed, a component added
// or removed. A search of a subtree made under one value still holds while it stands.
#include <cstdint>

namespace engine {

namespace detail {
inline std::uint64_t gStructureVersion = 0;
}  // namespace detail

inline std::uint64_t StructureVersion() { return detail::gStructureVersion; }
inline void TouchStructure() { ++detail::gStructureVersion; }

}  // namespace engine
