// The sound device end to end, on SDL's "disk" audio driver: what the device plays is
// written to a file as raw samples in the obtained format, so the test reads it back.
#include "engine/platform/audio/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/player.h"

namespace engine {
namespace {

TEST(SdlAudioOutput, TheDiskDriverPlaysTheMainThreadsMix) {
  const std::filesystem::path file = Application::persistentDataPath() / "device.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Player player;
  // A cosine: its first frame is loud, so the sound's start is easy to find after the
  // silence the device starts with.
  std::vector<float> samples(4800);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.8f * static_cast<float>(std::cos(2.0 * std::numbers::pi * 750.0 * static_cast<double>(i) / AudioMixer::kSampleRate));
  }
  AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->set_clip(AudioClip::FromSamples("tone", samples, 1, AudioMixer::kSampleRate));
  source->set_volume(0.5f);
  source->Play();

  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::Open();
  ASSERT_NE(output, nullptr) << "SDL's disk audio driver did not open";
  EXPECT_EQ(AudioMixer::output(), output.get());
  EXPECT_EQ(output->obtained().freq, AudioMixer::kSampleRate);
  EXPECT_EQ(output->obtained().format, AUDIO_F32SYS);
  EXPECT_EQ(output->obtained().channels, AudioMixer::kChannels);
  // The whole clip and a little silence after it, mixed at once on this thread.
  AudioMixer::Advance(0.125f);
  // The device plays in real time; the run is bounded however slow the machine is.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (output->queuedFrames() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(output->queuedFrames(), 0u);
  output.reset();
  EXPECT_EQ(AudioMixer::output(), nullptr);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  const std::optional<std::string> bytes = ReadFile(file);
  ASSERT_TRUE(bytes.has_value());
  std::vector<float> played(bytes->size() / sizeof(float));
  std::memcpy(played.data(), bytes->data(), played.size() * sizeof(float));
  std::size_t start = 0;
  while (start < played.size() && played[start] == 0.0f) ++start;
  ASSERT_EQ(start % 2, 0u) << "the sound starts on a left sample";
  ASSERT_GE(played.size() - start, samples.size() * 2) << "the device played less than the mix";
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_FLOAT_EQ(played[start + 2 * i], 0.5f * samples[i]) << "frame " << i;
    ASSERT_FLOAT_EQ(played[start + 2 * i + 1], 0.5f * samples[i]) << "frame " << i;
  }
  player.Shutdown();
}

}  // namespace
}  // namespace engine
