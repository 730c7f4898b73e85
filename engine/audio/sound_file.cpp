#include "engine/audio/sound_file.h"

#include <sndfile.h>

namespace engine {

std::unique_ptr<SoundFile> SoundFile::Open(const std::filesystem::path& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = sf_strerror(nullptr);
    return nullptr;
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
