// What keeps the shelter alive between page turns: idle overlays, ambient pulses and
// prop activations, and the two queued sound cues.
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/audio_manager.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "world/scene/random_child_activator.h"

namespace {
// Seconds an idle overlay stays up. The wait before it is drawn between the two bounds below, so
// one showing takes 2.75 to 10.75 seconds.
constexpr float kOverlayTime = 0.75f;
constexpr float kOverlayDelayMin = 2.0f;
constexpr float kOverlayDelayMax = 10.0f;
}  // namespace

// An empty slot takes a cue of whatever priority; a filled one yields to an equal or higher
// priority. With 5 stored, a new 5 replaces the cue and a 4 returns false.
bool SessionManager::Queue(int slot, std::u16string_view sound, int priority) {
  std::u16string& name = cues_[static_cast<std::size_t>(slot)];
  int& stored = cuePriorities_[static_cast<std::size_t>(slot)];
  if (!name.empty() && priority < stored) return false;
  name = std::u16string(sound);
  stored = priority;
  return true;
}

// Channel 0 owns slots 0 and 1, channel 1 owns slots 2 and 3, the exact slot first in each pair.
void SessionManager::ClearCues(int channel) {
  for (int slot = channel * 2; slot < channel * 2 + 2; ++slot) {
    cues_[static_cast<std::size_t>(slot)].clear();
    cuePriorities_[static_cast<std::size_t>(slot)] = 0;
  }
}

// At most one of the channel's two cues plays. The variant wins a tie: at 2 against 2 it plays, at
// 2 against an exact 3 the exact cue does. Clearing empties both slots, so the cue that lost is
// dropped too.
void SessionManager::PlayCue(int channel, bool clear) {
  const std::size_t exact = static_cast<std::size_t>(channel * 2);
  const std::size_t variant = exact + 1;
  if (cues_[variant].empty() || cuePriorities_[variant] < cuePriorities_[exact]) {
    if (!cues_[exact].empty()) SceneUtils::PlaySoundByName(cues_[exact], false, nullptr, 0.0f);
  } else if (AudioManager* audio = AudioManager::Instance()) {
    SceneUtils::PlaySound(audio->GetSound(cues_[variant]), false, nullptr, 0.0f);
  }
  if (clear) ClearCues(channel);
}

// The integer range leaves out its upper bound, so a run has 1 to 3 pulses.
void SessionManager::StartPulse() { StartCoroutine(PulseRoutine(engine::Random::Range(1, 4))); }

void SessionManager::ActivateRandomProp() {
  presenter_.SetInputBlockerActive(true);
  if (auto* activator = engine::Object::FindObjectOfType<RandomChildActivator>()) activator->Start();
}

engine::Routine SessionManager::PulseRoutine(int count) {
  for (int i = 0; i < count; ++i) {
    const SettingsManager* settings = SettingsManager::Instance();
    // Read once per pulse and held across the wait, so a setting changed in between cannot split
    // the pulse's start from its end. The sound below ignores this setting but does need a
    // PulseStarted listener.
    const bool effectsOff = settings != nullptr && settings->get_Option5();
    if (!get_Event(SessionEvent::PulseStarted).empty()) {
      if (!effectsOff) {
        Raise(SessionEvent::PulseStarted);
        presenter_.ToggleOverlayControl();
      }
      if (AudioManager* audio = AudioManager::Instance()) {
        SceneUtils::PlaySound(audio->GetSound(session_names::kPulseSound), false, nullptr, 0.0f);
      }
    }
    co_await engine::WaitForSeconds(0.15f);
    if (!get_Event(SessionEvent::PulseEnded).empty() && !effectsOff) {
      Raise(SessionEvent::PulseEnded);
      presenter_.ToggleOverlayControl();
    }
    co_await engine::WaitForSeconds(engine::Random::Range(0.2f, 0.5f));
  }
}

// The name is taken by value because the coroutine outlives the caller's string.
engine::Routine SessionManager::IdleOverlayRoutine(std::u16string name) {
  const std::string objectName = engine::ToUtf8(sim_names::kCharacterObjectPrefix) + engine::ToUtf8(name);
  while (true) {
    const CharacterStats* character = registry_.FindByName(name, false);
    if (character == nullptr || character->get_IsDead()) co_return;
    co_await engine::WaitForSeconds(engine::Random::Range(kOverlayDelayMin, kOverlayDelayMax));
    // Looked up again because the registry may have changed during the wait. An absent character
    // skips this showing and waits anew.
    character = registry_.FindByName(name, false);
    if (character == nullptr) co_return;
    if (character->get_IsAway()) continue;
    engine::GameObject* owner = engine::GameObject::Find(objectName);
    const std::u16string overlay = engine::ToUtf16(session_names::kOverlayChildName);
    if (owner != nullptr) SetObjectShownByName(overlay, true, owner);
    co_await engine::WaitForSeconds(kOverlayTime);
    if (owner = engine::GameObject::Find(objectName); owner != nullptr) SetObjectShownByName(overlay, false, owner);
  }
}

engine::Routine SessionManager::AmbientRoutine() {
  while (!gameEnded_) {
    co_await engine::WaitForSeconds(engine::Random::Range(5.0f, 25.0f));
    // The game can end during a wait of up to 25 seconds, so the flag is tested again before
    // anything is started. With turns disabled the loop keeps running but starts nothing.
    if (gameEnded_) break;
    if (!turnsEnabled_) continue;
    // Draws 0 to 29 activate a prop, 30 to 99 start a pulse.
    if (engine::Random::Range(0, 100) < 30) {
      ActivateRandomProp();
    } else {
      StartPulse();
    }
  }
}
