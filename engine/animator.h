#pragma once
// The animator stand-in: named states per layer, entered by a cross-fade. Entering a
// state restarts it, also when the layer is already in it. What the states show belongs
// to the objects that carry the animator.
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  // Cross-fades the layer into the state over a duration normalized to the state's length.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = 0);

  // The state the layer is in (empty before the first cross-fade).
  const std::string& currentState(int layer = 0) const;
  // How often the layer's current state was entered, restarts included.
  int timesEntered(int layer = 0) const;
  float lastTransitionDuration(int layer = 0) const;

 private:
  struct Layer {
    std::string state;
    int entered = 0;
    float transition = 0.0f;
  };
  const Layer& LayerAt(int layer) const;
  std::vector<Layer> layers_;
};

}  // namespace engine
