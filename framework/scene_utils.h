#pragma once
// Small static helpers shared by the game's components: logging that speaks only in
// debug builds, sounds through the audio manager, and the decimal digit flags that
// keep several on/off flags in one int preference.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/component.h"
#include "framework/sound_entry.h"

class Carrier;
class NameRegistry;
class ObjectRegistry;
class PlayerController;
class SceneLinks;
class TintedMarker;

// The component on the overlay parent that is told when the debug overlay goes on or off.
class OverlayHost : public engine::Behaviour {
 public:
  virtual void SetOverlay(bool on) = 0;
};

class SceneUtils {
 public:
  // Scene finders: the first live object of the type, or none.
  static Carrier* FindCarrier();
  static ObjectRegistry* FindObjectRegistry() { return nullptr; }
  static SceneLinks* FindSceneLinks();
  // The level's registry of delivered items.
  static NameRegistry* FindDeliveredItemRegistry();
  // The drop-off marker on the object with the controller tag; none without that object.
  static TintedMarker* FindTaggedController();
  // The scavenging character's controller.
  static PlayerController* FindSequenceManager();

  // The debug overlay, a prefab of that name under the object tagged as its parent.
  static void ToggleOverlay();
  static void AddOverlay();
  static void RemoveOverlay();

  // True in debug builds (NDEBUG not defined).
  static bool IsDebugBuild();
  static void Log(std::string_view message);
  static void Log(std::u16string_view message);
  static void LogError(std::string_view message);
  static void LogError(std::u16string_view message);

  // The returned source is valid for the current frame only.
  static engine::AudioSource* PlaySound(const SoundEntry* entry, bool loop, engine::Component* target, float delay);
  static engine::AudioSource* PlaySoundByName(std::u16string_view clipName, bool loop, engine::Component* target,
                                              float delay);
  static engine::AudioSource* PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool flag,
                                       engine::Component* target);
  // Nothing for a dead source; with fade, fades it out over the duration and stops it.
  static void StopSound(engine::AudioSource* source, bool fade, float duration);

  // 10^i, computed in floating point and truncated.
  static int PowerOfTen(int exponent);
  static bool DigitEquals(int a, int b) { return a == b; }
  // Whether value's decimal digit of weight 10^i is set; false for 0.
  static bool IsDigitSet(int index, int value);
};
