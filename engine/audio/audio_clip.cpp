#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, float length) : Object(std::move(name)), length_(std::max(0.0f, length)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length) {
  return std::make_shared<AudioClip>(std::move(name), length);
}

}  // namespace engine
