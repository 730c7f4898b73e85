#include "engine/animator.h"

namespace engine {

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer) {
  if (layer < 0) return;
  if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
  Layer& target = layers_[static_cast<std::size_t>(layer)];
  if (target.state != stateName) {
    target.state = std::string(stateName);
    target.entered = 0;
  }
  ++target.entered;
  target.transition = normalizedTransitionDuration;
}

const Animator::Layer& Animator::LayerAt(int layer) const {
  static const Layer kNone;
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return kNone;
  return layers_[static_cast<std::size_t>(layer)];
}

const std::string& Animator::currentState(int layer) const { return LayerAt(layer).state; }
int Animator::timesEntered(int layer) const { return LayerAt(layer).entered; }
float Animator::lastTransitionDuration(int layer) const { return LayerAt(layer).transition; }

}  // namespace engine
