#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/player.h"
#include "engine/time.h"

namespace engine {
namespace {

struct MixerState {
  std::vector<AudioSource*> sources;
  // True while a frame hook of this mixer sits on the running Player. The hook owns a
  // guard that clears it when the Player drops its hooks, so a new Player gets a new hook.
  bool hookInstalled = false;
};

MixerState& State() {
  static MixerState state;
  return state;
}

struct HookGuard {
  ~HookGuard() { State().hookInstalled = false; }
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
  MixerState& state = State();
  if (std::find(state.sources.begin(), state.sources.end(), source) == state.sources.end()) {
    state.sources.push_back(source);
  }
  EnsureHook();
}

void AudioMixer::Unregister(AudioSource* source) {
  std::erase(State().sources, source);
}

void AudioMixer::Advance(float seconds) {
  // A copy: advancing never registers sources, but keep the walk safe all the same.
  const std::vector<AudioSource*> sources = State().sources;
  for (AudioSource* source : sources) source->Advance(seconds);
}

std::size_t AudioMixer::SourceCount() { return State().sources.size(); }

}  // namespace engine
