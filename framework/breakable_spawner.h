#pragma once
// Gives a loose object hit points; when none are left it breaks: its
// prefab is cloned one unit above it, its sound plays and its object is removed.
#include <string>

#include "world/scene/prefab_spawner.h"

class BreakableSpawner : public PrefabSpawner {
 public:
  void Initialize() override;
  // Takes the amount off the hit points (a negative amount heals up to the maximum);
  // breaks at 0. A broken breakable, or one that has not started, ignores damage.
  void Damage(int amount);
  virtual void Break();

  int get_HitPoints() const { return hitPoints_; }
  bool get_IsBroken() const { return broken_; }
  void set_SoundName(std::u16string name) { soundName_ = std::move(name); }
  void set_MaxHitPoints(int value) { maxHitPoints_ = value; }

 private:
  std::u16string soundName_;
  int maxHitPoints_ = 100;
  int hitPoints_ = 0;
  bool started_ = false;
  bool broken_ = false;
};
