#pragma once
// The keys a flow's lock and key rules name by id.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"

struct KeyDefinition {
  engine::Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t Id = 0;
  std::string Name;

  KeyDefinition() = default;
  explicit KeyDefinition(std::int32_t id) : Id(id) {}
};

class KeyCatalogue {
 public:
  static constexpr const char* kDefaultKeyName = "Key";

  // Read-only view of the keys; valid until the catalogue changes.
  std::span<const std::shared_ptr<KeyDefinition>> get_Keys() const { return keys_; }

  // A key with the next free id, a unique name and a colour from the engine's global
  // random value (three draws: red, green, blue).
  KeyDefinition& AddKey();
  void RemoveKey(int index);
  KeyDefinition* GetKeyById(std::int32_t id) const;
  KeyDefinition* GetKeyByName(const std::string& name) const;
  // False, and nothing changes, when the key has exactly that name already.
  bool RenameKey(int index, const std::string& name);
  // One more than the largest id; 0 for an empty catalogue.
  std::int32_t GetNextAvailableId() const;

 private:
  std::vector<std::string> Names() const;
  std::vector<std::shared_ptr<KeyDefinition>> keys_;
};

namespace NamingUtility {
inline constexpr const char* kFallbackName = "Unnamed";
inline constexpr const char* kSeparator = " ";
inline constexpr const char* kSuffix = " 1";
// A text not among `names`: the name itself when free, else a numbered variant.
std::string GetUniqueName(std::string name, const std::vector<std::string>& names);
}  // namespace NamingUtility
