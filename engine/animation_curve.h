#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite
// interpolation between neighbouring keys and held flat before the first key and after
// the last. An empty curve evaluates to 0.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Adds a key in time order; returns its index, or -1 when a key at that time exists.
  int AddKey(const Keyframe& key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
