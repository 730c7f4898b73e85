#pragma once
// One prepared loading screen of the loading scene: its panel, the tint the loading
// view gives its spinning indicator, and the behaviours switched with the panel.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/ref.h"

struct SLoadingScreen {
  engine::Ref<engine::GameObject> _guiPanel;
  engine::Color _colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<engine::Ref<engine::Behaviour>> _behaviours;

  engine::GameObject* get_GuiPanel() const { return _guiPanel.get(); }
  void set_GuiPanel(engine::GameObject* panel) { _guiPanel = panel; }
  engine::Color get_Colour() const { return _colour; }
  void set_Colour(engine::Color colour) { _colour = colour; }
  const std::vector<engine::Ref<engine::Behaviour>>& get_Behaviours() const { return _behaviours; }
  void set_Behaviours(std::vector<engine::Ref<engine::Behaviour>> value) { _behaviours = std::move(value); }

  // Shows or hides the panel and enables or disables every behaviour with it.
  void SetActive(bool on) const {
    if (engine::GameObject* panel = _guiPanel.get()) panel->SetActive(on);
    for (const auto& behaviour : _behaviours) {
      if (engine::Behaviour* live = behaviour.get()) live->set_enabled(on);
    }
  }
};
