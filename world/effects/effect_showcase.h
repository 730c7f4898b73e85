#pragma once
// A preview screen for the effect prefabs, on a ground object with a collider and a
// renderer. The toolbar (or the arrow keys) steps through the effects; a click on the
// ground spawns the selected one there; the repeat loop spawns it again and again,
// marching along a line or scattered over the ground. Each effect is lifted by the
// height its name has in the table. The toolbar also pauses every orbit, hides the
// ground and switches slow motion.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/routine.h"

class EffectShowcase : public engine::Behaviour {
 public:
  // Name prefixes of the showcased effects and their heights, in the order they are
  // tried; the first key that starts an instance's name gives its height.
  static const std::vector<std::pair<std::u16string, float>>& DefaultHeights();
  // Effects whose name holds this text, or is exactly one of the two ground-mark
  // effects of the table, are shown on the other ground material.
  static constexpr std::u16string_view kAltGroundMarker = u"Water";
  static constexpr std::size_t kAltGroundEntryA = 17;
  static constexpr std::size_t kAltGroundEntryB = 18;
  static constexpr std::u16string_view kDefaultInterval = u"1";
  static constexpr int kIntervalMaxLength = 10;
  static constexpr float kClickRayLength = 9999.0f;
  static constexpr float kSlowTimeScale = 0.33f;

  bool lineMode = true;
  float lineStep = 1.0f;
  float range = 5.0f;
  float lineOffset = -5.0f;
  engine::Ref<engine::Material> groundMaterial;
  engine::Ref<engine::Material> altGroundMaterial;
  std::vector<engine::Ref<engine::GameObject>> effects;
  std::vector<std::pair<std::u16string, float>> heights = DefaultHeights();
  int index = 0;
  std::u16string intervalText{kDefaultInterval};
  bool repeating = false;
  bool slowMotion = false;

  // Pointer pressed on the ground's collider (an engine message).
  void OnMouseDown();
  // The new instance of the selected effect, raised to its height above the origin;
  // null when there is no effect to show.
  engine::GameObject* SpawnCurrent();
  void Previous();
  void Next();
  void Update() override;
  void OnGUI() override;
  // The slow motion ends with the showcase; a loop that ends with its object shows as
  // stopped.
  void OnDisable() override;
  void OnDestroy() override;

  // The toolbar's switches.
  void ToggleRepeat();
  void ToggleSlowMotion();
  void ToggleGround();
  // The interval as the toolbar leaves it: cut to its length, every character the
  // interval cannot hold removed.
  static std::u16string CleanInterval(std::u16string_view typed);
  float HeightFor(std::u16string_view name) const;

 private:
  engine::Routine RepeatSpawn();
  void ApplyGroundMaterial();
  void EndSlowMotion();

  engine::Coroutine repeat_;
};
