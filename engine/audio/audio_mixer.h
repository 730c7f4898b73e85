#pragma once
// The mixer. Each frame, on the main thread, it mixes every live audio source over the
// frame's unscaled time into the installed output (a sound device's queue, or a test's
// capture), then moves the sources on. Without an output (headless runs, CI) it only
// moves the sources on: silent, and no samples are made. It installs itself on the
// running Player the first time a source exists.
#include <cstddef>
#include <vector>

namespace engine {

class AudioSource;

// Where mixed samples go: interleaved stereo floats at AudioMixer::kSampleRate.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called on the main thread with each frame's mix.
  virtual void Write(const float* frames, std::size_t count) = 0;
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Sources register while they live.
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  // The output mixed into (null: none). The output must outlive its installation.
  static void SetOutput(AudioOutput* output);
  static AudioOutput* output();
  // Mixes and moves every registered source on by `seconds` (the frame hook passes the
  // frame's unscaled delta time), in whole output frames: the part of a frame left
  // over is carried into the next call.
  static void Advance(float seconds);
  static std::size_t SourceCount();
};

}  // namespace engine
