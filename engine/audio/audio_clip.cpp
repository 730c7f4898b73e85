#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <system_error>

#include "engine/application.h"
#include "engine/audio/sound_file.h"
#include "engine/debug.h"

namespace engine {
namespace {
// Samples (all channels) decoded at a time into a short clip.
constexpr std::int64_t kDecodeChunkSamples = 64 * 1024;
}  // namespace

AudioClip::AudioClip(std::string name, float length)
    : Object(std::move(name)), duration_(std::max(0.0f, length)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length) {
  return std::make_shared<AudioClip>(std::move(name), length);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
  if (channels <= 0 || sampleRate <= 0) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->frames_ = static_cast<std::int64_t>(samples.size()) / channels;
  samples.resize(static_cast<std::size_t>(clip->frames_ * channels));
  clip->data_ = std::move(samples);
  clip->duration_ = static_cast<double>(clip->frames_) / sampleRate;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::string error;
  std::unique_ptr<SoundFile> sound = SoundFile::Open(file, error);
  if (sound == nullptr) {
    Debug::LogError("Cannot read the sound " + file.string() + ": " + error);
    return nullptr;
  }
  const double duration = static_cast<double>(sound->frames()) / sound->sampleRate();
  if (duration > kStreamAboveSeconds) {
    auto clip = std::make_shared<AudioClip>(file.stem().string(), 0.0f);
    clip->channels_ = sound->channels();
    clip->sampleRate_ = sound->sampleRate();
    clip->frames_ = sound->frames();
    clip->duration_ = duration;
    clip->file_ = file;
    return clip;
  }
  // The header's frame count is only a claim (a few bytes can announce ten seconds of
  // eight channels at a megahertz), and some codecs deliver fewer frames than it says:
  // the samples grow chunk by chunk with what decodes, so a file costs what it holds.
  const int channels = sound->channels();
  const std::int64_t chunk = std::max<std::int64_t>(1, kDecodeChunkSamples / channels);
  std::vector<float> samples;
  for (std::int64_t left = sound->frames(); left > 0;) {
    const std::int64_t want = std::min(chunk, left);
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(want * channels));
    const std::int64_t read = sound->Read(samples.data() + at, want);
    samples.resize(at + static_cast<std::size_t>(read * channels));
    if (read < want) break;
    left -= read;
  }
  return FromSamples(file.stem().string(), std::move(samples), channels, sound->sampleRate());
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(std::string_view path) {
  const std::filesystem::path base = Application::assetsPath() / std::filesystem::path(path);
  for (const char* extension : kFileExtensions) {
    std::filesystem::path file = base;
    file += extension;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) return Load(file);
  }
  Debug::LogError("No sound file for " + std::string(path) + " in " + Application::assetsPath().string());
  return nullptr;
}

}  // namespace engine
