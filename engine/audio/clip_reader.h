#pragma once
// Reads one playing voice's frames of a clip as stereo: a decoded clip from its samples,
// a streamed clip from its file through a small window of decoded frames (playback
// moves forward, so the window is refilled rarely and a loop seeks once per turn).
// Mono plays on both sides; of more channels the first two are used. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class SoundFile;

class ClipReader {
 public:
  // Frames decoded at a time from a streamed file.
  static constexpr std::int64_t kWindowFrames = 4096;

  explicit ClipReader(std::shared_ptr<AudioClip> clip);
  ~ClipReader();
  ClipReader(const ClipReader&) = delete;
  ClipReader& operator=(const ClipReader&) = delete;

  const AudioClip* clip() const { return clip_.get(); }
  // Frame `index` (0 .. samples - 1) as left and right; outside the clip, silence.
  void Frame(std::int64_t index, float& left, float& right);

 private:
  const float* Locate(std::int64_t index);

  std::shared_ptr<AudioClip> clip_;
  std::unique_ptr<SoundFile> file_;
  bool fileFailed_ = false;
  std::vector<float> window_;
  std::int64_t windowStart_ = 0;
  std::int64_t windowFrames_ = 0;
  std::int64_t filePosition_ = 0;
};

}  // namespace engine
