#pragma once
// The engine's one random generator (xorshift128), shared by all game code through a
// static API. Results depend only on the seed and the order of calls, on every platform
// and build: each call below takes a fixed number of steps from the generator (noted per
// call), so inserting or removing a draw shifts everything after it.
// Until InitState is called the generator starts from seed 0; the application seeds it
// at start-up.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
 public:
  // The whole generator, for saving and restoring a sequence. Opaque: only compare,
  // copy and hand back to set_state.
  struct State {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  // Any int (0 included) gives a working, distinct sequence.
  static void InitState(int seed);
  static State state();
  // A state of all zeros (which would stall the generator) is refused with an error log.
  static void set_state(const State& value);

  // One step. min <= result < max. max == min gives min; max < min gives a value in
  // (max, min], mirrored.
  static int Range(int min, int max);
  // One step. Both bounds included; the arguments may come in either order.
  static float Range(float min, float max);
  // One step. 0..1, both included.
  static float value();

  // Two steps. Uniform inside the unit disc.
  static Vector2 insideUnitCircle();
  // Three steps. Uniform inside the unit ball.
  static Vector3 insideUnitSphere();
  // Two steps. Uniform on the unit sphere.
  static Vector3 onUnitSphere();
  // Three steps. Uniformly distributed rotation.
  static Quaternion rotation();
  static Quaternion rotationUniform() { return rotation(); }

 private:
  static std::uint32_t Next();
  // Uniform in [0, 1) from one step, for the shapes.
  static double NextUnit();
};

}  // namespace engine
