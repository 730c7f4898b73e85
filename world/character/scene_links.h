#pragma once
// Sits on the scavenging character and links its three components for the level's
// manager: the controller, the carrier of picked items and the motor; and one plain
// event that tells the manager to forget the links.
#include <functional>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"

class Carrier;
class PlayerController;
class PlayerMotor;

class SceneLinks : public engine::Behaviour {
 public:
  PlayerController* get_FirstLink() const;
  Carrier* get_SecondLink() const;
  PlayerMotor* get_ThirdLink() const;
  // Scene data.
  void set_Links(PlayerController* first, Carrier* second, PlayerMotor* third);

  engine::Event<>::Token add_Triggered(std::function<void()> handler, engine::Object* owner = nullptr) {
    return triggered_.AddListener(owner, std::move(handler));
  }
  void remove_Triggered(engine::Event<>::Token token) { triggered_.RemoveListener(token); }
  void RaiseTriggered() { triggered_.Invoke(); }

 private:
  engine::Ref<PlayerController> firstLink_;
  engine::Ref<Carrier> secondLink_;
  engine::Ref<PlayerMotor> thirdLink_;
  engine::Event<> triggered_;
};
