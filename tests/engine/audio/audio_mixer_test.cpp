// The mixer's output, read back through a capturing output: volume, loop, pitch, pause,
// delay and one-shots, and clips decoded from WAV, FLAC and Ogg Vorbis files.
#include "engine/audio/audio_mixer.h"

#include <sndfile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/player.h"

namespace engine {
namespace {

constexpr int kRate = AudioMixer::kSampleRate;
// 48 frames a period at the mixer's rate: a whole number of periods fits a loop.
constexpr double kToneHz = 1000.0;

std::vector<float> Sine(double seconds, float amplitude = 1.0f, int rate = kRate) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz * static_cast<double>(i) / rate));
  }
  return samples;
}

struct Capture : AudioOutput {
  void Write(const float* frames, std::size_t count) override { samples.insert(samples.end(), frames, frames + count * 2); }
  // Left channel of frame i.
  float Left(std::size_t frame) const { return samples[frame * 2]; }
  std::size_t frames() const { return samples.size() / 2; }
  std::vector<float> samples;
};

class AudioMixerTest : public testing::Test {
 protected:
  AudioMixerTest() { AudioMixer::SetOutput(&capture); }
  ~AudioMixerTest() override { AudioMixer::SetOutput(nullptr); }
  AudioSource* NewSource(std::shared_ptr<AudioClip> clip) {
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->set_clip(std::move(clip));
    return source;
  }
  // The first frame from which on every left sample is silent.
  std::size_t SoundEnd() const {
    std::size_t end = 0;
    for (std::size_t i = 0; i < capture.frames(); ++i) {
      if (capture.Left(i) != 0.0f) end = i + 1;
    }
    return end;
  }
  Player player;
  Capture capture;
};

TEST_F(AudioMixerTest, ASineAtHalfVolumeMixesAtHalfAmplitudeOnBothSides) {
  const std::vector<float> sine = Sine(0.5);
  AudioSource* source = NewSource(AudioClip::FromSamples("sine", sine, 1, kRate));
  source->set_volume(0.5f);
  source->Play();
  AudioMixer::Advance(0.1f);
  ASSERT_EQ(capture.frames(), 4800u);
  float peak = 0.0f;
  for (std::size_t i = 0; i < capture.frames(); ++i) {
    ASSERT_FLOAT_EQ(capture.samples[i * 2], 0.5f * sine[i]) << "frame " << i;
    ASSERT_FLOAT_EQ(capture.samples[i * 2 + 1], capture.samples[i * 2]) << "frame " << i;
    peak = std::max(peak, std::fabs(capture.Left(i)));
  }
  EXPECT_NEAR(peak, 0.5f, 1e-6f);
}

TEST_F(AudioMixerTest, ALoopWrapsWithoutAGapOverFrameBoundaries) {
  // Ten periods; played for 2.5 loops in uneven frames, the tone never breaks.
  AudioSource* source = NewSource(AudioClip::FromSamples("hum", Sine(0.01), 1, kRate));
  source->set_loop(true);
  source->Play();
  for (float seconds : {0.007f, 0.003f, 0.0081f, 0.0069f}) AudioMixer::Advance(seconds);
  const std::vector<float> expected = Sine(0.025);
  ASSERT_EQ(capture.frames(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(capture.Left(i), expected[i], 1e-5f) << "frame " << i;
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioMixerTest, PitchResamplesAndSetsHowLongAClipPlays) {
  struct Row {
    const char* name;
    float pitch;
    std::size_t endFrame;  // where the sound stops, of a clip of 4800 frames
  };
  const Row rows[] = {{"normal", 1.0f, 4800}, {"pitch 2 plays in half the time", 2.0f, 2400}, {"pitch 0.5 in twice", 0.5f, 9599}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    capture.samples.clear();
    AudioSource* source = NewSource(AudioClip::FromSamples("sine", Sine(0.1), 1, kRate));
    source->set_pitch(row.pitch);
    source->Play();
    AudioMixer::Advance(0.25f);
    EXPECT_NEAR(static_cast<double>(SoundEnd()), static_cast<double>(row.endFrame), 2.0);
    EXPECT_FALSE(source->isPlaying());
    // Resampled, the tone's frequency scales with the pitch: at pitch 2, output frame 6
    // is clip frame 12, a quarter period in.
    if (row.pitch == 2.0f) {
      EXPECT_NEAR(capture.Left(6), 1.0f, 1e-5f);
    }
    Object::DestroyImmediate(source->gameObject());
  }
}

TEST_F(AudioMixerTest, APausedSourceAddsNothingAndKeepsItsPlace) {
  AudioSource* playing = NewSource(AudioClip::FromSamples("a", Sine(0.5, 0.25f), 1, kRate));
  AudioSource* paused = NewSource(AudioClip::FromSamples("b", Sine(0.5, 0.5f), 1, kRate));
  playing->Play();
  paused->Play();
  paused->Pause();
  AudioMixer::Advance(0.05f);
  const std::vector<float> alone = Sine(0.05, 0.25f);
  for (std::size_t i = 0; i < alone.size(); ++i) ASSERT_FLOAT_EQ(capture.Left(i), alone[i]) << "frame " << i;
  EXPECT_FLOAT_EQ(paused->time(), 0.0f);
  // A mute source is silent too, but plays on.
  capture.samples.clear();
  playing->set_mute(true);
  AudioMixer::Advance(0.05f);
  EXPECT_EQ(SoundEnd(), 0u);
  EXPECT_NEAR(playing->time(), 0.1f, 1e-6f);
}

TEST_F(AudioMixerTest, ADelayedPlayAndAOneShotStartWhereTheyShould) {
  AudioSource* source = NewSource(AudioClip::FromSamples("late", Sine(0.1), 1, kRate));
  source->PlayDelayed(0.01f);
  AudioMixer::Advance(0.02f);
  for (std::size_t i = 0; i < 480; ++i) ASSERT_EQ(capture.Left(i), 0.0f) << "frame " << i;
  const std::vector<float> sine = Sine(0.01);
  for (std::size_t i = 0; i < 480; ++i) ASSERT_FLOAT_EQ(capture.Left(480 + i), sine[i]) << "frame " << 480 + i;

  // A stereo one-shot at a volume scale keeps its sides apart.
  capture.samples.clear();
  source->Stop();
  source->PlayOneShot(AudioClip::FromSamples("shot", {0.5f, -0.5f, 0.25f, -0.25f}, 2, kRate), 0.5f);
  AudioMixer::Advance(0.001f);
  ASSERT_GE(capture.frames(), 3u);
  EXPECT_FLOAT_EQ(capture.samples[0], 0.25f);
  EXPECT_FLOAT_EQ(capture.samples[1], -0.25f);
  EXPECT_FLOAT_EQ(capture.samples[2], 0.125f);
  EXPECT_FLOAT_EQ(capture.samples[4], 0.0f);
  EXPECT_FALSE(source->isPlaying());
}

// A sound file written through libsndfile, as the game's sounds are.
std::filesystem::path WriteSound(const std::string& name, int format, const std::vector<float>& samples, int rate) {
  const std::filesystem::path path = Application::persistentDataPath() / name;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  if (file == nullptr) return path;
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

TEST_F(AudioMixerTest, ClipsDecodeFromWavFlacAndOggWithTheFilesLength) {
  struct Row {
    const char* file;
    int format;
    float tolerance;  // of a decoded sample against the original
  };
  const Row rows[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
                      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1e-4f},
                      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05f}};
  const std::vector<float> sine = Sine(0.5, 0.5f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::shared_ptr<AudioClip> clip = AudioClip::Load(WriteSound(row.file, row.format, sine, kRate));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    EXPECT_FALSE(clip->streamed());
    ASSERT_GE(clip->data().size(), 4800u);
    for (std::size_t i = 0; i < 4800; i += 7) ASSERT_NEAR(clip->data()[i], sine[i], row.tolerance) << "frame " << i;
  }
  EXPECT_EQ(AudioClip::Load(Application::persistentDataPath() / "none.ogg"), nullptr);
}

TEST_F(AudioMixerTest, ALongClipIsStreamedAndMixesAsTheFileSays) {
  // Past the streaming threshold, at another rate: resampled from the file as it plays.
  constexpr int kFileRate = 24000;
  const std::vector<float> sine = Sine(AudioClip::kStreamAboveSeconds + 1.0, 0.5f, kFileRate);
  const std::shared_ptr<AudioClip> clip = AudioClip::Load(WriteSound("long.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, sine, kFileRate));
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->data().empty());
  EXPECT_NEAR(clip->length(), AudioClip::kStreamAboveSeconds + 1.0, 1e-4);
  AudioSource* source = NewSource(clip);
  source->Play();
  // Past several stream windows: every even output frame is a file frame, every odd one
  // lies halfway to the next.
  for (int frame = 0; frame < 30; ++frame) AudioMixer::Advance(1.0f / 60.0f);
  ASSERT_EQ(capture.frames(), 24000u);
  for (std::size_t i = 0; i + 1 < capture.frames(); i += 2) {
    ASSERT_NEAR(capture.Left(i), sine[i / 2], 1e-6f) << "frame " << i;
    ASSERT_NEAR(capture.Left(i + 1), (sine[i / 2] + sine[i / 2 + 1]) / 2.0f, 1e-6f) << "frame " << i + 1;
  }
}

// A FLAC stream as its encoder leaves it where it cannot go back to fill the header in
// (a pipe): the header's frame count is 0, which says "not known". After "fLaC", the
// stream header block's own four bytes and ten bytes of block and frame sizes, the count
// is the low 36 bits of the next eight (file offsets 21 to 25).
void ForgetFlacLength(const std::filesystem::path& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  char count[5] = {};
  file.seekg(21);
  file.read(count, 1);
  count[0] = static_cast<char>(count[0] & 0xf0);
  file.seekp(21);
  file.write(count, 5);
  ASSERT_TRUE(file.good()) << path;
}

TEST_F(AudioMixerTest, AFileThatDoesNotStateItsLengthEndsAndLoopsWhereItsSoundEnds) {
  // Long enough to be streamed, and a whole number of tone periods, so a loop of it is
  // the unbroken tone.
  const std::vector<float> sine = Sine(AudioClip::kStreamAboveSeconds + 0.5, 0.5f);
  const std::filesystem::path path = WriteSound("unstated.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, sine, kRate);
  ForgetFlacLength(path);
  const std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->streamed());
  EXPECT_EQ(clip->samples(), static_cast<std::int64_t>(sine.size()));
  EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), static_cast<double>(sine.size()) / kRate);

  // A quarter of a second past the end a loop has come round and goes on with the start.
  constexpr int kFrames = 645;  // 10.75 s
  AudioSource* source = NewSource(clip);
  source->set_loop(true);
  source->Play();
  for (int frame = 0; frame < kFrames; ++frame) AudioMixer::Advance(1.0f / 60.0f);
  ASSERT_EQ(capture.frames(), 516000u);
  for (std::size_t i = sine.size() - 480; i < capture.frames(); ++i) {
    ASSERT_NEAR(capture.Left(i), sine[i % sine.size()], 1e-4f) << "frame " << i;
  }
  EXPECT_TRUE(source->isPlaying());

  // Played once, it ends there.
  source->Stop();
  source->set_loop(false);
  capture.samples.clear();
  source->Play();
  for (int frame = 0; frame < kFrames; ++frame) AudioMixer::Advance(1.0f / 60.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LE(SoundEnd(), sine.size());
  EXPECT_GT(SoundEnd(), sine.size() - 48);
}

TEST_F(AudioMixerTest, WithoutAnOutputSourcesStillMoveOn) {
  AudioMixer::SetOutput(nullptr);
  AudioSource* source = NewSource(AudioClip::FromSamples("sine", Sine(0.5), 1, kRate));
  source->Play();
  AudioMixer::Advance(0.25f);
  EXPECT_TRUE(capture.samples.empty());
  EXPECT_NEAR(source->time(), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace engine
