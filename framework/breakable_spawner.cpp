#include "framework/breakable_spawner.h"

#include <cstdint>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/scene_utils.h"

void BreakableSpawner::Initialize() {
  get_SpawnPoint();
  hitPoints_ = maxHitPoints_;
  set_Offset({0.0f, 1.0f, 0.0f});
  started_ = true;
}

void BreakableSpawner::Damage(int amount) {
  // Breaks once: further damage in the frame it goes away would clone it again, and
  // damage before the start-up step would break it with no hit points set up.
  if (!started_ || broken_) return;
  // 32-bit arithmetic that wraps as the engine's would, then clamped.
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(hitPoints_) - static_cast<std::uint32_t>(amount));
  int points = wrapped;
  if (points < 0) {
    points = 0;
  } else if (points > maxHitPoints_) {
    points = maxHitPoints_;
  }
  hitPoints_ = points;
  if (hitPoints_ > 0) return;
  Break();
}

void BreakableSpawner::Break() {
  broken_ = true;
  Spawn();
  if (!soundName_.empty()) SceneUtils::PlaySoundByName(soundName_, false, transform(), 0.0f);
  engine::Object::Destroy(gameObject());
}
