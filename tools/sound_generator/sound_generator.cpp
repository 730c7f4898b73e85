// Synthesizes the game's sounds from a settings file and writes them as Ogg Vorbis:
//   sound_generator SETTINGS.json OUTPUT_FOLDER
// Kinds: "click" (a decaying tone over a noise burst), "page_turn" (filtered noise that
// swells and fades, as paper sweeping), "tick" (a short decaying tone with its octave),
// "chord" (bell-like partials of several notes, struck one after another), "sweep" (a
// tone with its overtones gliding from one pitch to another in one or more syllables,
// with some noise: thuds, doors, voices) and "ambient" (a slow pad that loops without a
// seam: every frequency and pulse fits a whole number of cycles into the loop). Noise comes from a seeded generator, so a run repeats.
#include <sndfile.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift64*: small, seeded, the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 2685821657736338717ull + 1) {}
  double Next() {  // uniform in -1..1
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t value = state_ * 2685821657736338717ull;
    return static_cast<double>(value >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  std::uint64_t state_;
};

struct Sound {
  std::string name;
  std::string kind;
  double seconds = 0.5;
  double gain = 0.5;
  double frequency = 1000.0;
  double endFrequency = 0.0;  // the sweep's last pitch; 0 keeps the first
  int harmonics = 1;
  double decay = 10.0;
  double noise = 0.0;
  double brightness = 0.15;
  int pulses = 4;
  std::vector<double> frequencies;
  std::uint64_t seed = 1;
};

// A short fade at both ends keeps a one-shot from clicking where it starts and stops.
double EdgeFade(double t, double seconds) {
  constexpr double kFade = 0.004;
  return std::min({1.0, t / kFade, (seconds - t) / kFade});
}

std::vector<float> Click(const Sound& s, int rate) {
  Noise noise(s.seed);
  std::vector<float> out(static_cast<std::size_t>(s.seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tone = std::sin(kTwoPi * s.frequency * t);
    const double burst = noise.Next() * std::exp(-t * s.decay * 3.0);
    out[i] = static_cast<float>(std::exp(-t * s.decay) * ((1.0 - s.noise) * tone + s.noise * burst) * EdgeFade(t, s.seconds));
  }
  return out;
}

std::vector<float> PageTurn(const Sound& s, int rate) {
  Noise noise(s.seed);
  std::vector<float> out(static_cast<std::size_t>(s.seconds * rate));
  double low = 0.0;
  double lower = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = t / s.seconds;
    // Two one-pole low-passes: paper rustles, it does not hiss. A flutter of a few
    // bumps rides on a swell that peaks a third of the way in.
    low += s.brightness * (noise.Next() - low);
    lower += s.brightness * (low - lower);
    const double swell = std::sin(std::numbers::pi * std::pow(phase, 0.6));
    const double flutter = 0.7 + 0.3 * std::sin(kTwoPi * 9.0 * t + 1.3 * std::sin(kTwoPi * 3.0 * t));
    out[i] = static_cast<float>(4.0 * lower * swell * swell * flutter * EdgeFade(t, s.seconds));
  }
  return out;
}

std::vector<float> Tick(const Sound& s, int rate) {
  std::vector<float> out(static_cast<std::size_t>(s.seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tone = 0.8 * std::sin(kTwoPi * s.frequency * t) + 0.2 * std::sin(kTwoPi * 2.0 * s.frequency * t);
    out[i] = static_cast<float>(tone * std::exp(-t * s.decay) * EdgeFade(t, s.seconds));
  }
  return out;
}

std::vector<float> Chord(const Sound& s, int rate) {
  std::vector<float> out(static_cast<std::size_t>(s.seconds * rate));
  const double spread = 0.06;  // seconds between the notes' strikes
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double sum = 0.0;
    for (std::size_t n = 0; n < s.frequencies.size(); ++n) {
      const double local = t - spread * static_cast<double>(n);
      if (local < 0.0) continue;
      const double f = s.frequencies[n];
      // A bell: the fundamental with a quieter, quicker inharmonic partial.
      const double partials = std::sin(kTwoPi * f * local) + 0.3 * std::sin(kTwoPi * f * 2.76 * local) * std::exp(-local * 6.0);
      sum += partials * std::exp(-local * s.decay) * std::min(1.0, local / 0.003);
    }
    out[i] = static_cast<float>(sum / std::max<std::size_t>(1, s.frequencies.size()) * EdgeFade(t, s.seconds));
  }
  return out;
}

std::vector<float> Sweep(const Sound& s, int rate) {
  Noise noise(s.seed);
  std::vector<float> out(static_cast<std::size_t>(s.seconds * rate));
  const double end = s.endFrequency > 0.0 ? s.endFrequency : s.frequency;
  const int syllables = std::max(1, s.pulses);
  double phase = 0.0;  // summed, so the glide has no jumps
  double low = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / s.seconds;
    const double f = s.frequency * std::pow(end / s.frequency, x);  // an even glide in pitch
    phase += kTwoPi * f / rate;
    double tone = 0.0;
    for (int k = 1; k <= std::max(1, s.harmonics); ++k) tone += std::sin(phase * k) / k;
    low += 0.2 * (noise.Next() - low);
    // Each syllable rises quickly and falls slowly; the whole sound decays.
    const double within = std::fmod(x * syllables, 1.0);
    const double syllable = std::min(1.0, within / 0.08) * (1.0 - within);
    const double envelope = (syllables > 1 ? syllable : 1.0) * std::exp(-t * s.decay);
    out[i] = static_cast<float>(((1.0 - s.noise) * tone + s.noise * 3.0 * low) * envelope * EdgeFade(t, s.seconds));
  }
  return out;
}

std::vector<float> Ambient(const Sound& s, int rate) {
  const auto frames = static_cast<std::size_t>(s.seconds * rate);
  std::vector<float> out(frames);
  // Whole cycles over the loop: the last frame leads into the first without a seam.
  std::vector<double> cycles;
  for (double f : s.frequencies) cycles.push_back(std::round(f * s.seconds));
  Noise noise(s.seed);
  std::vector<double> phases;
  for (std::size_t n = 0; n < cycles.size(); ++n) phases.push_back((noise.Next() + 1.0) * std::numbers::pi);
  for (std::size_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(frames);  // 0..1 over the loop
    double sum = 0.0;
    for (std::size_t n = 0; n < cycles.size(); ++n) {
      // Each voice swells in turn: `pulses` swells per loop, shifted per voice.
      const double swell = 0.5 + 0.5 * std::sin(kTwoPi * (s.pulses * x + static_cast<double>(n) / cycles.size()));
      sum += std::sin(kTwoPi * cycles[n] * x + phases[n]) * (0.3 + 0.7 * swell);
    }
    out[i] = static_cast<float>(sum / std::max<std::size_t>(1, cycles.size()));
  }
  return out;
}

std::vector<float> Synthesize(const Sound& s, int rate) {
  std::vector<float> out;
  if (s.kind == "click") out = Click(s, rate);
  else if (s.kind == "page_turn") out = PageTurn(s, rate);
  else if (s.kind == "tick") out = Tick(s, rate);
  else if (s.kind == "chord") out = Chord(s, rate);
  else if (s.kind == "sweep") out = Sweep(s, rate);
  else if (s.kind == "ambient") out = Ambient(s, rate);
  // Normalised to the sound's gain, so the settings say how loud each one is.
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f) {
    for (float& v : out) v = static_cast<float>(v / peak * s.gain);
  }
  return out;
}

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples, int rate, double quality) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::cerr << "sound_generator: cannot write " << path << ": " << sf_strerror(nullptr) << "\n";
    return false;
  }
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return written == static_cast<sf_count_t>(samples.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: sound_generator SETTINGS.json OUTPUT_FOLDER\n";
    return 2;
  }
  nlohmann::json settings;
  try {
    std::ifstream in(argv[1]);
    settings = nlohmann::json::parse(in);
  } catch (const std::exception& error) {
    std::cerr << "sound_generator: cannot read " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  const int rate = settings.value("sampleRate", 48000);
  const double quality = settings.value("quality", 0.3);
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  int failures = 0;
  for (const nlohmann::json& entry : settings.at("sounds")) {
    Sound s;
    s.name = entry.at("name").get<std::string>();
    s.kind = entry.at("kind").get<std::string>();
    s.seconds = entry.value("seconds", s.seconds);
    s.gain = entry.value("gain", s.gain);
    s.frequency = entry.value("frequency", s.frequency);
    s.endFrequency = entry.value("endFrequency", s.endFrequency);
    s.harmonics = entry.value("harmonics", s.harmonics);
    s.decay = entry.value("decay", s.decay);
    s.noise = entry.value("noise", s.noise);
    s.brightness = entry.value("brightness", s.brightness);
    s.pulses = entry.value("pulses", s.pulses);
    s.frequencies = entry.value("frequencies", s.frequencies);
    s.seed = entry.value("seed", s.seed);
    const std::vector<float> samples = Synthesize(s, rate);
    if (samples.empty()) {
      std::cerr << "sound_generator: " << s.name << ": unknown kind '" << s.kind << "'\n";
      ++failures;
      continue;
    }
    const std::filesystem::path path = folder / (s.name + ".ogg");
    if (!WriteOgg(path, samples, rate, quality)) ++failures;
    else std::cout << path.string() << ": " << s.kind << ", " << s.seconds << " s\n";
  }
  return failures == 0 ? 0 : 1;
}
