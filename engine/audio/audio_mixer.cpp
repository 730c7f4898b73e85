#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/player.h"
#include "engine/time.h"

namespace engine {
namespace {

constexpr double kFrameSlack = 1e-3;

// Set once the mixer's state is destroyed at process exit. Statics go in the reverse
// order of their making, so scenes made before the first source outlive the mixer, and an
// exit() while they are loaded destroys sources after it. A plain bool, constant
// initialised, is never destroyed itself.
bool gStateGone = false;

struct MixerState {
  ~MixerState() { gStateGone = true; }
  std::vector<AudioSource*> sources;
  AudioOutput* output = nullptr;
  // Output frames owed but not yet mixed (a fraction of one).
  double carry = 0.0;
  std::vector<float> mix;
  // True while a frame hook of this mixer sits on the running Player. The hook owns a
  // guard that clears it when the Player drops its hooks, so a new Player gets a new hook.
  bool hookInstalled = false;
};

MixerState& State() {
  static MixerState state;
  return state;
}

struct HookGuard {
  ~HookGuard() {
    if (gStateGone) return;
    State().hookInstalled = false;
    State().carry = 0.0;
  }
};

void EnsureHook() {
  MixerState& state = State();
  if (state.hookInstalled) return;
  Player* player = Player::current();
  if (player == nullptr) return;
  auto guard = std::make_shared<HookGuard>();
  player->AddFrameHook(FramePhase::Update, [guard] { AudioMixer::Advance(Time::unscaledDeltaTime()); });
  state.hookInstalled = true;
}

}  // namespace

void AudioMixer::Register(AudioSource* source) {
  if (gStateGone) return;
  MixerState& state = State();
  if (std::find(state.sources.begin(), state.sources.end(), source) == state.sources.end()) {
    state.sources.push_back(source);
  }
  EnsureHook();
}

void AudioMixer::Unregister(AudioSource* source) {
  if (gStateGone) return;
  std::erase(State().sources, source);
}

void AudioMixer::SetOutput(AudioOutput* output) {
  if (!gStateGone) State().output = output;
}

AudioOutput* AudioMixer::output() { return gStateGone ? nullptr : State().output; }

void AudioMixer::Advance(float seconds) {
  if (gStateGone || !(seconds > 0.0f)) return;
  MixerState& state = State();
  state.carry += static_cast<double>(seconds) * kSampleRate;
  // Frame times arrive as float: 0.02 s is 959.99998 frames, which is 960.
  const double whole = std::floor(state.carry + kFrameSlack);
  state.carry -= whole;
  const auto frames = static_cast<int>(whole);
  if (frames <= 0) return;
  // A copy: rendering and advancing never register sources, but keep the walk safe.
  const std::vector<AudioSource*> sources = state.sources;
  if (state.output != nullptr) {
    state.mix.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (AudioSource* source : sources) {
      if (source->isActiveAndEnabled()) source->Render(state.mix.data(), frames, kSampleRate);
    }
    for (float& sample : state.mix) sample = std::clamp(sample, -1.0f, 1.0f);
    state.output->Write(state.mix.data(), static_cast<std::size_t>(frames));
  }
  const double step = static_cast<double>(frames) / kSampleRate;
  for (AudioSource* source : sources) source->Advance(step);
}

std::size_t AudioMixer::SourceCount() { return gStateGone ? 0 : State().sources.size(); }

}  // namespace engine
