#pragma once
// The game's sounds as data: sound entries found by name (several may share one) and
// the music tracks in playlist order.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources.h"
#include "framework/sound_entry.h"

class SoundLibrary : public engine::ScriptableObject {
 public:
  const std::vector<SoundEntry>& get_Music() const { return music_; }
  const std::vector<SoundEntry>& get_Sounds() const { return sounds_; }
  void AddMusic(SoundEntry entry) { music_.push_back(std::move(entry)); }
  void AddSound(SoundEntry entry) { sounds_.push_back(std::move(entry)); }

  // Lists every sound under its name. Never cleared: building twice lists each entry
  // twice, which keeps the odds of a random pick.
  void BuildIndex();
  // A uniformly random entry of the name; null when the name is not indexed. Valid
  // while the library lives and its lists are not edited.
  const SoundEntry* GetRandom(std::u16string_view name) const;
  std::optional<std::vector<const SoundEntry*>> GetAll(std::u16string_view name) const;
  // The first sound (in list order, not through the index) whose clip has the name.
  const SoundEntry* FindByClipName(std::u16string_view clipName) const;

  // {"music": [entries], "sounds": [entries]}.
  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  std::vector<SoundEntry> music_;
  std::vector<SoundEntry> sounds_;
  // Positions in sounds_, by name.
  std::unordered_map<std::u16string, std::vector<std::size_t>> index_;
};
