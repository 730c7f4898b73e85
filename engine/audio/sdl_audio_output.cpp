/*
 * Passes the mixer's frames to an SDL device through a ring that Write fills and SDL's audio
 * thread empties in Fill. Write advances written_ and Fill advances read_, so their difference is
 * the number of queued frames, and each counter modulo kQueueFrames gives a slot. Open makes the
 * object the mixer's output before the device starts, and the destructor withdraws it before the
 * device closes.
 */
#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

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
  // SDL opens a device paused, so this silence is queued before the first callback and gives the
  // mixer kLeadFrames of time to deliver.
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

std::size_t SdlAudioOutput::queuedFrames() const {
  return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

void SdlAudioOutput::Write(const float* frames, std::size_t count) {
  // Relaxed is enough for the counter this side alone stores, which requires that no two threads
  // call Write at once.
  const std::size_t written = written_.load(std::memory_order_relaxed);
  // With 10 frames written and 4 read, 6 are still unread and kQueueFrames - 6 slots are free.
  // Frames beyond that are counted in dropped_ instead of overwriting unread ones.
  const std::size_t free = kQueueFrames - (written - read_.load(std::memory_order_acquire));
  const std::size_t taken = std::min(count, free);
  dropped_ += count - taken;
  for (std::size_t i = 0; i < taken; ++i) {
    const std::size_t slot = (written + i) % kQueueFrames;
    ring_[slot * 2] = frames[i * 2];
    ring_[slot * 2 + 1] = frames[i * 2 + 1];
  }
  // Release publishes the samples stored above: when Fill's acquire load sees this count, it sees
  // them too.
  written_.store(written + taken, std::memory_order_release);
}

void SdlAudioOutput::Fill(float* out, std::size_t frames) {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t available = written_.load(std::memory_order_acquire) - read;
  const std::size_t copied = std::min(frames, available);
  for (std::size_t i = 0; i < copied; ++i) {
    const std::size_t slot = (read + i) % kQueueFrames;
    out[i * 2] = ring_[slot * 2];
    out[i * 2 + 1] = ring_[slot * 2 + 1];
  }
  // SDL plays whatever the buffer holds, so the part the queue could not cover must be silenced.
  if (copied < frames) {
    std::memset(out + copied * 2, 0, (frames - copied) * 2 * sizeof(float));
    underruns_.fetch_add(1, std::memory_order_relaxed);
  }
  // Stored after the copy, because this hands the slots back to Write for reuse.
  read_.store(read + copied, std::memory_order_release);
}

// The length is in bytes: with two channels of 4-byte floats, 4096 bytes ask for 512 frames.
void SDLCALL SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
  // SDL's audio thread: only the queue is read here.
  const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * AudioMixer::kChannels);
  static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
