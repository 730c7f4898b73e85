// Clips decoded whole from files: what a file's header claims against what it holds.
#include "engine/audio/audio_clip.h"

#include <sndfile.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"

namespace engine {
namespace {

// A FLAC file of nothing but its stream header: `frames` frames of `channels` channels
// at `rate`, 16 bits, and not one frame of sound after it.
std::vector<std::uint8_t> FlacHeaderOnly(std::uint32_t rate, std::uint32_t channels, std::uint64_t frames) {
  std::vector<std::uint8_t> bytes = {'f', 'L', 'a', 'C', 0x80, 0x00, 0x00, 34};  // the last block, 34 bytes
  const std::uint8_t blockSizes[] = {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0};  // 4096 both; frame sizes unknown
  bytes.insert(bytes.end(), std::begin(blockSizes), std::end(blockSizes));
  // rate (20 bits), channels - 1 (3), bits - 1 (5), frames (36)
  const std::uint64_t packed = (std::uint64_t{rate} << 44) | (std::uint64_t{channels - 1} << 41) |
                               (std::uint64_t{15} << 36) | frames;
  for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(packed >> shift));
  bytes.resize(bytes.size() + 16, 0);  // no checksum
  return bytes;
}

std::filesystem::path WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path = Application::persistentDataPath() / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A line of /proc/self/status in kB ("VmRSS:" the resident size, "VmHWM:" its peak
// since the last ResetPeak), or -1 where the system does not tell.
long StatusKb(const std::string& wanted) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      long kb = -1;
      status >> kb;
      return kb;
    }
  }
  return -1;
}
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

// A header's counts are outside input (the assets folder may be anywhere): a file of
// a few bytes that claims ten seconds of eight channels at a megahertz (335 MB of
// samples) must cost what it holds, not what it claims.
TEST(AudioClipLoad, AHeaderThatClaimsMoreThanTheFileHoldsCostsWhatTheFileHolds) {
  const std::filesystem::path path = WriteBytes("claims.flac", FlacHeaderOnly(1048575, 8, 10485750));
  if (!ResetPeak() || StatusKb("VmHWM:") < 0) GTEST_SKIP() << "no peak resident size here";
  const long before = StatusKb("VmRSS:");
  const std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
  const long grewKb = StatusKb("VmHWM:") - before;
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->streamed());
  EXPECT_EQ(clip->channels(), 8);
  EXPECT_EQ(clip->samples(), 0);
  EXPECT_TRUE(clip->data().empty());
  EXPECT_LT(grewKb, 32 * 1024) << "the load's peak grew by " << grewKb << " kB";
}

// Decoded in chunks, a clip must still be every frame of the file, in order, whether it
// ends on a chunk's edge or inside one.
TEST(AudioClipLoad, AClipLongerThanADecodingChunkIsEveryFrameInOrder) {
  struct Row {
    const char* name;
    int channels;
    int frames;
  };
  const Row rows[] = {{"stereo, seconds of it", 2, 3 * 48000 + 17},
                      {"three channels, a chunk's worth and one", 3, 65536 / 3 + 1},
                      {"mono, exactly two chunks", 1, 2 * 65536},
                      {"a single frame", 5, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<float> samples(static_cast<std::size_t>(row.frames) * static_cast<std::size_t>(row.channels));
    // Distinct values a float holds exactly: any frame out of place or dropped shows.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 65521) / 65536.0f;
    const std::filesystem::path path = Application::persistentDataPath() / "frames.wav";
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = row.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, samples.data(), row.frames);
    sf_close(file);

    const std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), row.frames);
    EXPECT_EQ(clip->channels(), row.channels);
    EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), static_cast<double>(row.frames) / 48000.0);
    ASSERT_EQ(clip->data().size(), samples.size());
    EXPECT_TRUE(clip->data() == samples);
  }
}

}  // namespace
}  // namespace engine
