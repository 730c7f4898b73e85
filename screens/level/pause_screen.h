#pragma once
// The level's pause screen: the pause panel of a PauseMenu on a toolkit manager of its
// own, drawn by a camera of its own over the house's picture. The manager and its camera
// stand on the toolkit's layer, which the house's cameras leave out, so neither picture
// draws the other's objects. Built when it wakes: the toolkit places controls only
// under an awake manager, and a scene's objects wake once the scene is built. The
// panel's font keeps its own face and material (OwnedFont), so it never outlives them.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/core/df_gui_manager.h"

class PauseMenu;

class PauseScreen final : public engine::Behaviour {
 public:
  // The layer of the pause screen's manager and the only one its camera draws.
  static constexpr int kLayer = 5;
  static constexpr int kDesignWidth = 1920;

  void set_Menu(PauseMenu* menu);
  dfGUIManager* get_Manager() const { return manager_.get(); }

  void Awake() override;

 private:
  engine::Ref<PauseMenu> menu_;
  engine::Ref<dfGUIManager> manager_;
};
