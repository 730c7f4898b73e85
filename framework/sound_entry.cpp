#include "framework/sound_entry.h"

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/random.h"
#include "engine/text/utf16.h"

float SoundEntry::RandomVolume() const { return engine::Random::Range(1.0f - volumeVariation_, 1.0f + volumeVariation_); }

float SoundEntry::RandomPitch() const { return engine::Random::Range(1.0f - pitchVariation_, 1.0f + pitchVariation_); }

std::u16string SoundEntry::GetClipName() const {
  if (clip_ == nullptr) return {};
  return engine::ToUtf16(clip_->name());
}

bool SoundEntry::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a sound entry must be an object";
    return false;
  }
  auto number = [&](const char* field, float fallback, float& out) {
    if (!data.contains(field)) {
      out = fallback;
      return true;
    }
    // Beyond float's range a plain conversion reads as infinite (the language leaves it
    // undefined), and a variation drawn between infinities is no number.
    if (!engine::ReadFloat(data[field], out)) {
      error = std::string("sound entry field \"") + field + "\" must be a number";
      return false;
    }
    return true;
  };
  if (!number("volume", 1.0f, volume_) || !number("volumeVariation", 0.0f, volumeVariation_) ||
      !number("pitchVariation", 0.0f, pitchVariation_)) {
    return false;
  }
  if (data.contains("name")) {
    if (!data["name"].is_string()) {
      error = "sound entry name must be a text";
      return false;
    }
    name_ = engine::ToUtf16(data["name"].get<std::string>());
  }
  clip_.reset();
  if (data.contains("clip")) {
    if (!data["clip"].is_string()) {
      error = "sound entry clip must be a clip name";
      return false;
    }
    const std::string clipName = data["clip"].get<std::string>();
    clip_ = engine::AudioClip::LoadAsset(std::string(kClipFolder) + clipName);
    // A missing or unreadable sound (logged) keeps its entry, silent and over at once.
    if (clip_ == nullptr) clip_ = engine::AudioClip::Create(clipName, 0.0f);
  }
  return true;
}
