#pragma once

namespace engine {

// The base of a component's cache of values derived from its own object (its transform,
// its siblings). A copied component sits on another object, so a copied or assigned
// cache starts invalid and is filled again there; the derived values may be copied
// along, they are never read while invalid.
struct OwnerCache {
  OwnerCache() = default;
  OwnerCache(const OwnerCache&) {}
  OwnerCache& operator=(const OwnerCache&) {
    valid = false;
    return *this;
  }
  bool valid = false;
};

}  // namespace engine
