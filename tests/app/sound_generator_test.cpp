// The committed sounds are what the sound generator makes from its committed settings:
// a settings change without regenerating the files (or the reverse) shows here.
#include <sndfile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildTree() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

std::vector<float> Decode(const fs::path& path, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
  samples.resize(static_cast<std::size_t>(sf_readf_float(file, samples.data(), info.frames) * info.channels));
  sf_close(file);
  rate = info.samplerate;
  return samples;
}

TEST(SoundGenerator, TheCommittedSoundsAreWhatTheSettingsMake) {
  const fs::path generator = BuildTree() / "tools" / "sound_generator" / "sound_generator";
  ASSERT_TRUE(fs::exists(generator)) << generator;
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
  const fs::path settings = source / "tools" / "sound_generator" / "sounds.json";
  const fs::path out = engine::Application::persistentDataPath() / "generated";
  std::string command = "'";
  command += generator.string() + "' '" + settings.string() + "' '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream in(settings);
  const nlohmann::json sounds = nlohmann::json::parse(in).at("sounds");
  ASSERT_FALSE(sounds.empty());
  for (const nlohmann::json& sound : sounds) {
    const std::string name = sound.at("name").get<std::string>();
    SCOPED_TRACE(name);
    int madeRate = 0;
    int committedRate = 0;
    const std::vector<float> made = Decode(out / (name + ".ogg"), madeRate);
    const std::vector<float> committed = Decode(source / "assets" / "sounds" / "clips" / (name + ".ogg"), committedRate);
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(made.size(), committed.size());
    EXPECT_EQ(madeRate, committedRate);
    // What cannot be listened to here is measured: as long as asked, and as loud as its
    // gain (the peak is normalised to it; the lossy encoding moves it a little).
    EXPECT_EQ(made.size(), static_cast<std::size_t>(sound.at("seconds").get<double>() * madeRate));
    float peak = 0.0f;
    for (float sample : made) peak = std::max(peak, std::fabs(sample));
    const double gain = sound.value("gain", 0.5);
    EXPECT_NEAR(peak, gain, 0.15 * gain);
    // The same encoder makes the same file; another version of it may round differently,
    // so the decoded sounds are compared by the size of their difference.
    double difference = 0.0;
    double energy = 0.0;
    for (std::size_t i = 0; i < made.size(); ++i) {
      difference += (made[i] - committed[i]) * (made[i] - committed[i]);
      energy += committed[i] * committed[i];
    }
    EXPECT_GT(energy, 0.0);
    EXPECT_LT(std::sqrt(difference / static_cast<double>(made.size())), 0.01);
  }
}

}  // namespace
