#pragma once
// The default mixer: no device, it only moves every live audio source on by the frame's
// real time. It installs itself on the running Player the first time a source exists.
#include <cstddef>

namespace engine {

class AudioSource;

class AudioMixer {
 public:
  // Sources register while they live.
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  // Moves every registered source on by `seconds` (the frame hook passes the frame's
  // unscaled delta time).
  static void Advance(float seconds);
  static std::size_t SourceCount();
};

}  // namespace engine
