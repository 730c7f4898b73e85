#pragma once
// The component that runs an object's tweens (added by the first tween on it). Each tween
// keeps its own clock: a delay, then runs of `time` seconds; a looping tween restarts
// from its start values (restart) or turns back each run (ping-pong).
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/tween/tween_args.h"

namespace engine {

class TweenRunner final : public Behaviour {
 public:
  enum class Kind { ScaleTo, ScaleBy, RotateBy, MoveBy, Shake, Number, Colour };

  struct Job {
    Kind kind = Kind::ScaleTo;
    float time = 1.0f;
    float delay = 0.0f;
    int ease = 0;
    TweenLoop loop = TweenLoop::None;
    Vector3 amount;
    // Value tweens.
    float fromNumber = 0.0f, toNumber = 0.0f;
    Color fromColour, toColour;
    std::string onUpdate;
    Ref<GameObject> updateTarget;
  };

  TweenRunner() = default;
  // Tweens belong to the object they run on, not to its clones.
  TweenRunner(const TweenRunner& other) : Behaviour(other) {}

  void Add(const Job& job);
  void StopAll();
  int count() const { return static_cast<int>(tweens_.size() + added_.size()); }

  void Update() override;

 private:
  struct Running {
    Job job;
    float elapsed = 0.0f;  // from the end of the delay; negative while waiting
    bool begun = false;
    bool forward = true;
    Vector3 startScale;
    // The eased fraction and the shake offset already applied.
    float lastEased = 0.0f;
    Vector3 lastOffset;
    std::minstd_rand shake;
    // A misnamed update method is reported once, not every frame.
    bool reported = false;
  };
  // Applies the tween at run fraction `t` (0..1, before easing); false when its update
  // target is gone.
  bool Apply(Running& tween, float t);
  void Begin(Running& tween);

  std::vector<Running> tweens_;
  // Tweens started while the running ones update (from an update method) join after.
  std::vector<Running> added_;
  bool updating_ = false;
  // Counts StopAll calls, so an update notices one made by an update method.
  std::uint64_t stops_ = 0;
  std::uint32_t shakeSeed_ = 1;
};

}  // namespace engine
