#pragma once
// A sound: a name and a length in seconds. There are no samples; the mixer only needs
// to know how long a clip plays.
#include <memory>
#include <string>

#include "engine/object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  // Negative lengths become 0.
  AudioClip(std::string name, float length);
  static std::shared_ptr<AudioClip> Create(std::string name, float length);

  // Seconds the clip lasts at pitch 1.
  float length() const { return length_; }

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  float length_ = 0.0f;
};

}  // namespace engine
