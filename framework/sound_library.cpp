/*
 * Keeps entries in two lists and finds sounds by name through an index of list positions. ReadJson
 * or AddSound fills the list, and BuildIndex must run afterwards before GetRandom or GetAll can
 * find the new sounds. FindByClipName scans the list itself and needs no index.
 */
#include "framework/sound_library.h"

#include <nlohmann/json.hpp>

#include "engine/random.h"

void SoundLibrary::BuildIndex() {
  for (std::size_t i = 0; i < sounds_.size(); ++i) index_[sounds_[i].get_Name()].push_back(i);
}

const SoundEntry* SoundLibrary::GetRandom(std::u16string_view name) const {
  auto found = index_.find(std::u16string(name));
  if (found == index_.end() || found->second.empty()) return nullptr;
  const std::vector<std::size_t>& list = found->second;
  return &sounds_[list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]];
}

std::optional<std::vector<const SoundEntry*>> SoundLibrary::GetAll(std::u16string_view name) const {
  auto found = index_.find(std::u16string(name));
  // An unknown name gives no value at all, not an empty list.
  if (found == index_.end()) return std::nullopt;
  std::vector<const SoundEntry*> entries;
  entries.reserve(found->second.size());
  for (std::size_t i : found->second) entries.push_back(&sounds_[i]);
  return entries;
}

const SoundEntry* SoundLibrary::FindByClipName(std::u16string_view clipName) const {
  for (const SoundEntry& entry : sounds_) {
    if (entry.GetClipName() == clipName) return &entry;
  }
  return nullptr;
}

bool SoundLibrary::ReadJson(const nlohmann::json& data, std::string& error) {
  music_.clear();
  sounds_.clear();
  // The old positions would point into the new list, so the index goes too and BuildIndex has to
  // run again after a read.
  index_.clear();
  if (!data.is_object()) {
    error = "a sound library must be an object";
    return false;
  }
  for (auto [field, list] : {std::pair{"music", &music_}, std::pair{"sounds", &sounds_}}) {
    // A missing field is no error; its list just stays empty.
    if (!data.contains(field)) continue;
    if (!data[field].is_array()) {
      error = std::string("sound library \"") + field + "\" must be a list";
      return false;
    }
    for (const nlohmann::json& item : data[field]) {
      SoundEntry entry;
      // A bad entry stops the read, but the entries before it stay in the lists.
      if (!entry.ReadJson(item, error)) return false;
      list->push_back(std::move(entry));
    }
  }
  return true;
}
