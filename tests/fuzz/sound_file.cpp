// A sound file as the audio clips read it (libsndfile behind engine::SoundFile), written
// where an asset would lie: a short file decoded whole, a long one opened for streaming,
// read a window, sought back and read again, as a playing voice does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_file.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const auto path = engine::Application::persistentDataPath() / "fuzz_clip.ogg";
  fuzz::WriteInput(path, fuzz::SpanOf(data, size));
  const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(path);
  if (clip == nullptr) return 0;
  if (clip->channels() <= 0 || clip->frequency() <= 0) std::abort();
  if (!clip->streamed()) {
    if (clip->data().size() != static_cast<std::size_t>(clip->samples() * clip->channels())) std::abort();
    return 0;
  }
  std::string error;
  const std::unique_ptr<engine::SoundFile> file = engine::SoundFile::Open(path, error);
  if (file == nullptr) return 0;
  constexpr std::int64_t kWindow = 256;
  std::vector<float> window(static_cast<std::size_t>(kWindow * file->channels()));
  const std::int64_t first = file->Read(window.data(), std::min(kWindow, file->frames()));
  if (first < 0 || first > kWindow) std::abort();
  if (file->Seek(0)) file->Read(window.data(), std::min(kWindow, file->frames()));
  return 0;
}
