#pragma once
// Two info panels of a level screen that the collection phase fills.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class InfoPanelPair : public engine::Behaviour {
 public:
  engine::GameObject* get_FirstPanel() const { return firstPanel_.get(); }
  engine::GameObject* get_SecondPanel() const { return secondPanel_.get(); }

  // Scene data.
  void set_FirstPanel(engine::GameObject* value) { firstPanel_ = value; }
  void set_SecondPanel(engine::GameObject* value) { secondPanel_ = value; }

 private:
  engine::Ref<engine::GameObject> firstPanel_;
  engine::Ref<engine::GameObject> secondPanel_;
};
