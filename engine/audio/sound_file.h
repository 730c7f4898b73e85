#pragma once
// A sound file read through libsndfile (WAV, Ogg Vorbis, FLAC and the other formats it
// knows): samples come out as interleaved floats in -1..1, one value per channel a frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct sf_private_tag;

namespace engine {

class SoundFile {
 public:
  // What Open does with a file whose header leaves its length unstated (a stream its
  // encoder wrote where it could not go back to fill the header in, such as a pipe).
  enum class UnstatedLength {
    // Decode it once to count its frames, so frames() is where the sound really ends.
    kCount,
    // Leave frames() at kUnknownFrames: for a reader that knows the length already.
    kKeep,
  };
  // frames() of a file that does not state its length, kept by UnstatedLength::kKeep.
  static constexpr std::int64_t kUnknownFrames = INT64_MAX;

  // Null, with `error` set, when the file cannot be opened or holds no sound.
  static std::unique_ptr<SoundFile> Open(const std::filesystem::path& path, std::string& error,
                                         UnstatedLength unstated = UnstatedLength::kCount);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::int64_t frames() const { return frames_; }

  // Reads up to `count` frames into `out` (count x channels floats); the frames read,
  // fewer at the end of the file.
  std::int64_t Read(float* out, std::int64_t count);
  // Moves to frame `frame`; false when the file cannot seek there.
  bool Seek(std::int64_t frame);

 private:
  SoundFile(sf_private_tag* file, int channels, int sampleRate, std::int64_t frames);
  sf_private_tag* file_;
  int channels_;
  int sampleRate_;
  std::int64_t frames_;
};

}  // namespace engine
