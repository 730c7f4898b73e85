/*
 * Keeps a list of keys in which a new or renamed key gets a name that the list does not hold at
 * that moment. AddKey and RenameKey both hand the current names to GetUniqueName, which tries one
 * variant after another until one is free. Lookups scan the list in order and give null when
 * nothing matches.
 */
#include "layout_generator/data/key_catalogue.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/random.h"

KeyDefinition& KeyCatalogue::AddKey() {
  auto key = std::make_shared<KeyDefinition>(GetNextAvailableId());
  key->Name = NamingUtility::GetUniqueName(kDefaultKeyName, Names());
  // Separate statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  const float red = engine::Random::value();
  const float green = engine::Random::value();
  const float blue = engine::Random::value();
  key->Colour = engine::Color(red, green, blue, 1.0f);
  keys_.push_back(key);
  // The list holds shared pointers, so this reference survives a later push_back that moves the
  // list's storage.
  return *key;
}

void KeyCatalogue::RemoveKey(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return;
  keys_.erase(keys_.begin() + index);
}

KeyDefinition* KeyCatalogue::GetKeyById(std::int32_t id) const {
  for (const auto& key : keys_) {
    if (key->Id == id) return key.get();
  }
  return nullptr;
}

KeyDefinition* KeyCatalogue::GetKeyByName(const std::string& name) const {
  for (const auto& key : keys_) {
    if (key->Name == name) return key.get();
  }
  return nullptr;
}

bool KeyCatalogue::RenameKey(int index, const std::string& name) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return false;
  KeyDefinition& key = *keys_[static_cast<std::size_t>(index)];
  if (key.Name == name) return false;
  key.Name = NamingUtility::GetUniqueName(name, Names());
  return true;
}

std::int32_t KeyCatalogue::GetNextAvailableId() const {
  if (keys_.empty()) return 0;
  std::int32_t largest = keys_.front()->Id;
  // Ids 0, 1 and 5 give 6: gaps below the largest are not refilled.
  for (const auto& key : keys_) largest = std::max(largest, key->Id);
  return largest + 1;
}

std::vector<std::string> KeyCatalogue::Names() const {
  std::vector<std::string> names;
  names.reserve(keys_.size());
  for (const auto& key : keys_) names.push_back(key->Name);
  return names;
}

std::string NamingUtility::GetUniqueName(std::string name, const std::vector<std::string>& names) {
  // Each round either returns or makes a name that is longer or numbered higher, and
  // `names` is finite, so the loop ends.
  for (;;) {
    if (name.empty()) name = kFallbackName;
    const std::size_t space = name.rfind(' ');
    bool numbered = false;
    std::string prefix;
    long long counter = 0;
    if (space != std::string::npos) {
      prefix = name.substr(0, space);
      const char* first = name.data() + space + 1;
      const char* last = name.data() + name.size();
      long long value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      // The whole last word must be digits, so "Key 1x" is not numbered; the upper bound keeps
      // value + 1 from overflowing.
      numbered = error == std::errc() && end == last && first != last && value < (1LL << 62);
      counter = (numbered ? value : 0) + 1;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
    // With "Key" and "Key 1" taken, "Key" becomes "Key 1", which is read as 1 and becomes "Key 2".
    name = numbered ? prefix + kSeparator + std::to_string(counter) : name + kSuffix;
  }
}
