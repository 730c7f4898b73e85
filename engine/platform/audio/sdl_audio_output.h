#pragma once
// The sound device, through SDL2. The main thread's mix (AudioMixer) is written into a
// bounded queue; SDL's audio thread only copies from it and plays silence when it runs
// dry. Nothing of the engine is touched off the main thread: the queue's two positions
// are the only shared state.
#include <SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_queue.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  // The queue holds this many frames at most (a quarter second); a mix that does not fit
  // is dropped rather than waited for.
  static constexpr std::size_t kQueueFrames = AudioMixer::kSampleRate / 4;
  // Silence queued before the device starts, so the first frames' mix arrives in time.
  static constexpr std::size_t kLeadFrames = 2048;
  // Frames SDL asks for per callback.
  static constexpr int kDeviceFrames = 1024;

  // Opens the default device and installs itself as the mixer's output. Null (logged
  // once as a warning) when there is no device: the game then runs silent.
  static std::unique_ptr<SdlAudioOutput> Open();
  // Closes the device and uninstalls itself from the mixer.
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Write(const float* frames, std::size_t count) override;

  // What the device plays: float stereo at the mixer's rate.
  const SDL_AudioSpec& obtained() const { return obtained_; }
  // Frames waiting in the queue.
  std::size_t queuedFrames() const { return queue_.queued(); }
  // Frames of the mix that did not fit (dropped) and device buffers that ran dry
  // part-way (the mix came late; the end of a run's sound counts once), for diagnostics.
  std::size_t droppedFrames() const { return dropped_; }
  std::size_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  SdlAudioOutput() = default;
  static void SDLCALL Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec obtained_{};
  // Written by the main thread, read by SDL's audio thread.
  AudioQueue queue_{kQueueFrames};
  std::atomic<std::size_t> underruns_{0};
  std::size_t dropped_ = 0;
};

}  // namespace engine
