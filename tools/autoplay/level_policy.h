#pragma once
// Plays the collection phase as a player would, with the keys' and pads' own input: it
// walks from room to room through the doorways to the family members it finds, then to
// the nearest item it can carry, picks it up, and carries its load back to the drop-off
// when its hands are full, no item is left or the clock runs low; at the end it waits in
// the drop-off zone.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class GameManager;
class HudPanel;
class ItemData;
class PlayerController;

class LevelPolicy {
 public:
  // Clock ticks left at which the character heads back whatever it carries.
  static constexpr int kHomeTicks = 22;
  // Seconds without getting closer before a target is given up.
  static constexpr float kStuckSeconds = 4.0f;

  explicit LevelPolicy(std::uint32_t seed) : rng_(seed) {}

  // One frame of play while the manager collects; lines for picks and deliveries.
  void Act(GameManager& manager);
  int get_Picked() const { return picked_; }

 private:
  struct Room {
    engine::Bounds bounds;
  };
  struct Door {
    int a;
    int b;
    engine::Vector3 at;
    // Across the opening, from room a into room b.
    engine::Vector3 normal;
  };

  void LearnHouse();
  int RoomOf(const engine::Vector3& point) const;
  std::vector<engine::Vector3> Route(const engine::Vector3& from, const engine::Vector3& to) const;
  ItemData* NearestItem(const engine::Vector3& from, int freeSlots) const;
  void Steer(PlayerController& controller, const engine::Vector3& at);

  std::mt19937 rng_;
  bool learned_ = false;
  std::vector<Room> rooms_;
  std::vector<Door> doors_;
  std::vector<engine::Vector3> path_;
  engine::Ref<ItemData> target_;
  std::vector<engine::Ref<ItemData>> givenUp_;
  bool goingHome_ = false;
  float bestDistance_ = 0.0f;
  float sinceCloser_ = 0.0f;
  int carried_ = 0;
  int picked_ = 0;
};
