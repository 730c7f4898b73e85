#pragma once
// Switches Game Center on once per run, when the loading scene first loads: the active
// game definition is cleared and the achievement store activates Game Center.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

class GameCenterStarter : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  bool get_Done() const { return done_; }

 private:
  bool done_ = false;
  std::uint64_t token_ = 0;
};
