#pragma once
// A sound: a name, a length in seconds and its samples. Short sounds are decoded whole
// when loaded; long ones (music) keep only their file and are streamed from it while
// they play (engine/audio/clip_reader.h). A clip made from a length alone is silence of
// that length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  // Files longer than this are streamed rather than decoded whole.
  static constexpr double kStreamAboveSeconds = 10.0;
  // Extensions tried, in order, for a clip asked for by asset path.
  static constexpr const char* kFileExtensions[] = {".ogg", ".wav", ".flac"};

  // Silence; negative lengths become 0.
  AudioClip(std::string name, float length);
  static std::shared_ptr<AudioClip> Create(std::string name, float length);
  // Decoded samples: interleaved, `channels` values a frame, at `sampleRate` frames a
  // second. Null for a shape that holds no sound (no channels, no rate).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);
  // Reads a sound file (WAV, Ogg Vorbis, FLAC); the clip is named after the file's stem
  // and lasts as long as the decoded file. Null (logged) when it cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // A clip of the assets folder by path without extension ("sounds/clips/click"),
  // trying kFileExtensions. Null (logged) when there is none or it cannot be read.
  static std::shared_ptr<AudioClip> LoadAsset(std::string_view path);

  // Seconds the clip lasts at pitch 1.
  float length() const { return static_cast<float>(duration_); }
  double lengthAsDouble() const { return duration_; }
  // 0 for a silent clip.
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  // Frames (one sample per channel each).
  std::int64_t samples() const { return frames_; }
  // True when the samples are read from `file()` while playing.
  bool streamed() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  // The decoded samples of a clip that is neither silent nor streamed.
  const std::vector<float>& data() const { return data_; }

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  double duration_ = 0.0;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
  std::vector<float> data_;
  std::filesystem::path file_;
};

}  // namespace engine
