#pragma once
// Lives across scene loads and, after each load, sets the scene's canvas scaler to match
// more on height on very wide screens, so the HUD does not spread past the edges.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

class CanvasMatchByAspect : public engine::Behaviour {
 public:
  struct Rule {
    float minimumAspect;
    float match;
  };

  CanvasMatchByAspect();

  void Awake() override;
  void OnDestroy() override;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  // Scene data; the first rule whose minimum the screen's aspect reaches applies.
  std::vector<Rule>& rules() { return rules_; }
  std::vector<std::string>& excludedScenes() { return excludedScenes_; }

 private:
  std::vector<Rule> rules_;
  std::vector<std::string> excludedScenes_;
};
