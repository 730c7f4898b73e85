/*
 * Outlives scene changes and listens for each load, then picks the canvas scaler's match value
 * from a table of aspect thresholds.
 */
#include "screens/level/canvas_match_by_aspect.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "screens/level/level_screen_names.h"

CanvasMatchByAspect::CanvasMatchByAspect()
    : rules_{{2.05f, 1.0f}, {2.0f, 0.95f}, {1.99f, 0.93f}},
      excludedScenes_(std::begin(kCanvasMatchExcludedScenes), std::end(kCanvasMatchExcludedScenes)) {}

void CanvasMatchByAspect::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  engine::SceneManager::sceneLoaded.AddListener(this, &CanvasMatchByAspect::OnSceneLoaded);
}

void CanvasMatchByAspect::OnDestroy() {
  // Pairs with Awake, so the static event doesn't keep calling a destroyed object.
  engine::SceneManager::sceneLoaded.RemoveListener(this, &CanvasMatchByAspect::OnSceneLoaded);
}

void CanvasMatchByAspect::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
  auto* scaler = engine::Object::FindObjectOfType<engine::ui::CanvasScaler>();
  if (scaler == nullptr) return;
  // The casts matter: 2400 by 1080 gives 2.22, where integer division would give 2.
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const bool excluded =
      std::find(excludedScenes_.begin(), excludedScenes_.end(), scene.name()) != excludedScenes_.end();
  if (excluded) return;
  // Rules must run from widest to narrowest, as the first hit wins: 2.22 takes 1.0, 2.0 takes
  // 0.95, and 1.78 reaches none, leaving the scaler as it was.
  for (const Rule& rule : rules_) {
    if (aspect >= rule.minimumAspect) {
      scaler->set_matchWidthOrHeight(rule.match);
      return;
    }
  }
}
