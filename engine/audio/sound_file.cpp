#include "engine/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

static_assert(SoundFile::kUnknownFrames == SF_COUNT_MAX, "libsndfile's mark of an unstated length");

// Samples (all channels) decoded at a time while counting a file's frames.
constexpr std::int64_t kCountChunkSamples = 64 * 1024;

// The frames left from the file's read position to its end, decoded and thrown away.
std::int64_t CountFrames(SNDFILE* file, int channels) {
  const std::int64_t chunk = std::max<std::int64_t>(1, kCountChunkSamples / channels);
  std::vector<float> scratch(static_cast<std::size_t>(chunk * channels));
  std::int64_t frames = 0;
  for (sf_count_t read; (read = sf_readf_float(file, scratch.data(), chunk)) > 0;) frames += read;
  return frames;
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::Open(const std::filesystem::path& path, std::string& error,
                                           UnstatedLength unstated) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels > 0 && info.samplerate > 0 && info.frames == SF_COUNT_MAX &&
      unstated == UnstatedLength::kCount) {
    // Taken as stated, the sound would never end: a single play would go on in silence
    // and a loop would never come round.
    info.frames = CountFrames(file, info.channels);
    if (sf_seek(file, 0, SEEK_SET) != 0) {
      // A format that cannot seek starts again from a fresh open.
      sf_close(file);
      SF_INFO again{};
      file = sf_open(path.c_str(), SFM_READ, &again);
      if (file == nullptr) {
        error = sf_strerror(nullptr);
        return nullptr;
      }
      if (again.channels != info.channels || again.samplerate != info.samplerate) info.frames = 0;
    }
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) {
    sf_close(file);
    error = "the file holds no sound";
    return nullptr;
  }
  return std::unique_ptr<SoundFile>(new SoundFile(file, info.channels, info.samplerate, info.frames));
}

SoundFile::SoundFile(sf_private_tag* file, int channels, int sampleRate, std::int64_t frames)
    : file_(file), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

SoundFile::~SoundFile() { sf_close(file_); }

std::int64_t SoundFile::Read(float* out, std::int64_t count) {
  if (count <= 0) return 0;
  const sf_count_t read = sf_readf_float(file_, out, count);
  return read > 0 ? read : 0;
}

bool SoundFile::Seek(std::int64_t frame) { return sf_seek(file_, frame, SEEK_SET) == frame; }

}  // namespace engine
