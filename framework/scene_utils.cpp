/*
 * Gives game components short static entry points for debug logging, sound, a debug overlay and
 * scene lookups. Sound calls go through the AudioManager instance and give null, or do nothing,
 * while there is none. The overlay has no stored flag: whether an object with its name is found in
 * the scene is its whole state, and toggling, adding and removing each look it up again. The
 * finders also search on each call and cache nothing, so callers must expect null.
 */
#include "framework/scene_utils.h"

#include <climits>
#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "framework/audio_manager.h"
#include "world/character/carrier.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"

bool SceneUtils::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

// The build check sits inside the call, so a release build drops the message but the caller has
// still paid for composing its text.
void SceneUtils::Log(std::string_view message) {
  if (IsDebugBuild()) engine::Debug::Log(message);
}
void SceneUtils::Log(std::u16string_view message) {
  if (IsDebugBuild()) engine::Debug::Log(message);
}
void SceneUtils::LogError(std::string_view message) {
  if (IsDebugBuild()) engine::Debug::LogError(message);
}
void SceneUtils::LogError(std::u16string_view message) {
  if (IsDebugBuild()) engine::Debug::LogError(message);
}

engine::AudioSource* SceneUtils::PlaySound(const SoundEntry* entry, bool loop, engine::Component* target,
                                           float delay) {
  AudioManager* audio = AudioManager::Instance();
  return audio != nullptr ? audio->Play(entry, loop, target, delay) : nullptr;
}

engine::AudioSource* SceneUtils::PlaySoundByName(std::u16string_view clipName, bool loop, engine::Component* target,
                                                 float delay) {
  AudioManager* audio = AudioManager::Instance();
  if (audio == nullptr) return nullptr;
  return audio->Play(audio->FindByClipName(clipName), loop, target, delay);
}

engine::AudioSource* SceneUtils::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool flag,
                                          engine::Component* target) {
  AudioManager* audio = AudioManager::Instance();
  return audio != nullptr ? audio->PlayClip(clip, flag, target) : nullptr;
}

void SceneUtils::StopSound(engine::AudioSource* source, bool fade, float duration) {
  AudioManager* audio = AudioManager::Instance();
  if (source == nullptr || source->isDestroyed() || audio == nullptr) return;
  if (fade) {
    audio->FadeOut(source, duration);
  } else {
    audio->StopSource(source);
  }
}

int SceneUtils::PowerOfTen(int exponent) {
  // Beyond 10^9 the power does not fit an int; saturate rather than overflow.
  if (exponent > 9) return INT_MAX;
  // Negative exponents truncate to 0: for -1 the power is 0.1, which the cast turns into 0.
  return static_cast<int>(std::pow(10.0f, static_cast<float>(exponent)));
}

bool SceneUtils::IsDigitSet(int index, int value) {
  if (value == 0) return false;
  // Each division drops the lowest digit. For 1010 and index 1 the value becomes 101, whose last
  // digit 1 means set; for index 2 it becomes 10, and the digit 0 means clear. The loop stops
  // early once no digits are left.
  for (int i = 0; i < index && value != 0; ++i) value /= 10;
  return value != 0 && value % 10 > 0;
}

void SceneUtils::ToggleOverlay() {
  if (engine::GameObject::Find(framework_names::kOverlayName) == nullptr) {
    AddOverlay();
  } else {
    RemoveOverlay();
  }
}

void SceneUtils::AddOverlay() {
  // A second overlay would share the name, and RemoveOverlay takes away just the one that Find
  // returns.
  if (engine::GameObject::Find(framework_names::kOverlayName) != nullptr) return;
  engine::GameObject* parent = engine::GameObject::FindWithTag(framework_names::kOverlayParentTag);
  if (parent == nullptr || !engine::Prefab::IsRegistered(framework_names::kOverlayName)) return;
  engine::GameObject* overlay = engine::Object::Instantiate(framework_names::kOverlayName);
  if (overlay == nullptr) return;
  if (auto* host = parent->GetComponent<OverlayHost>()) host->SetOverlay(true);
  // The overlay lookups go by this name, so the new object must carry it exactly or RemoveOverlay
  // would not find it.
  overlay->set_name(std::string(framework_names::kOverlayName));
  overlay->transform()->SetParent(parent->transform());
}

void SceneUtils::RemoveOverlay() {
  engine::GameObject* overlay = engine::GameObject::Find(framework_names::kOverlayName);
  if (overlay == nullptr) return;
  // The host is reached through the overlay's own parent, so it is told before the overlay is
  // destroyed.
  if (engine::Transform* parent = overlay->transform()->parent()) {
    if (auto* host = parent->gameObject()->GetComponent<OverlayHost>()) host->SetOverlay(false);
  }
  engine::Object::Destroy(overlay);
}

Carrier* SceneUtils::FindCarrier() { return engine::Object::FindObjectOfType<Carrier>(); }
SceneLinks* SceneUtils::FindSceneLinks() { return engine::Object::FindObjectOfType<SceneLinks>(); }
NameRegistry* SceneUtils::FindDeliveredItemRegistry() { return engine::Object::FindObjectOfType<NameRegistry>(); }
PlayerController* SceneUtils::FindSequenceManager() { return engine::Object::FindObjectOfType<PlayerController>(); }

TintedMarker* SceneUtils::FindTaggedController() {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(world_names::kControllerTag);
  // Null as well when the tagged object carries no TintedMarker.
  return tagged != nullptr ? tagged->GetComponent<TintedMarker>() : nullptr;
}
