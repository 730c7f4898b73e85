#pragma once
// One sound of the sound library: a clip under a name, with random volume and pitch
// factors around 1. Several entries may share a name; one is then picked at random.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"

class SoundEntry {
 public:
  SoundEntry() = default;
  SoundEntry(std::shared_ptr<engine::AudioClip> clip, std::u16string name, float volume = 1.0f,
             float volumeVariation = 0.0f, float pitchVariation = 0.0f)
      : clip_(std::move(clip)),
        name_(std::move(name)),
        volume_(volume),
        volumeVariation_(volumeVariation),
        pitchVariation_(pitchVariation) {}

  const std::shared_ptr<engine::AudioClip>& get_Clip() const { return clip_; }
  const std::u16string& get_Name() const { return name_; }
  void set_Name(std::u16string name) { name_ = std::move(name); }
  float get_Volume() const { return volume_; }
  float get_VolumeVariation() const { return volumeVariation_; }
  float get_PitchVariation() const { return pitchVariation_; }

  // Uniform in [1 - variation, 1 + variation]; a fresh draw every call.
  float RandomVolume() const;
  float RandomPitch() const;
  // The clip's name; empty without a clip.
  std::u16string GetClipName() const;

  // Where the clips named by entries live, under the assets folder.
  static constexpr const char* kClipFolder = "sounds/clips/";

  // {"name", "clip", "volume", "volumeVariation", "pitchVariation"}; the clip is the
  // sound file of that name in kClipFolder, and lasts as long as the file.
  bool ReadJson(const nlohmann::json& data, std::string& error);

 private:
  std::shared_ptr<engine::AudioClip> clip_;
  std::u16string name_;
  float volume_ = 1.0f;
  float volumeVariation_ = 0.0f;
  float pitchVariation_ = 0.0f;
};
