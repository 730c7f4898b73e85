#include "engine/platform/audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/debug.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  SDL_AudioSpec desired{};
  desired.freq = AudioMixer::kSampleRate;
  desired.format = AUDIO_F32SYS;
  desired.channels = AudioMixer::kChannels;
  desired.samples = kDeviceFrames;
  desired.callback = &SdlAudioOutput::Callback;
  desired.userdata = output.get();
  // No changes allowed: SDL converts to what the hardware wants, so the queue's format
  // is the device's.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &output->obtained_, 0);
  if (output->device_ == 0) {
    Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const std::vector<float> lead(kLeadFrames * AudioMixer::kChannels, 0.0f);
  output->Write(lead.data(), kLeadFrames);
  AudioMixer::SetOutput(output.get());
  SDL_PauseAudioDevice(output->device_, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Debug::Log(std::string("Sound plays on the \"") + (driver != nullptr ? driver : "?") + "\" audio driver");
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (AudioMixer::output() == this) AudioMixer::SetOutput(nullptr);
  // Closing waits for a running callback, so nothing reads the queue after this.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlAudioOutput::Write(const float* frames, std::size_t count) { dropped_ += count - queue_.Write(frames, count); }

void SDLCALL SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
  // SDL's audio thread: only the queue is read here.
  auto* output = static_cast<SdlAudioOutput*>(self);
  const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * AudioMixer::kChannels);
  const std::size_t copied = output->queue_.Read(reinterpret_cast<float*>(stream), frames);
  // Dry part-way through a buffer: the mix came too late. (A queue that stays empty,
  // as after the last frame of a run, is not counted again.)
  if (copied > 0 && copied < frames) output->underruns_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
