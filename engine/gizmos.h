#pragma once
// Debug drawing for editing scenes. The game shows none of it: the lines are recorded
// (with the colour current when each was drawn) for tests and tools to read, and dropped
// when the player ends. Main thread only.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

class Gizmos {
 public:
  struct Line {
    Vector3 from, to;
    Color color;
  };

  // The colour of the lines drawn from now on (white at start).
  static Color color();
  static void set_color(const Color& value);
  static void DrawLine(const Vector3& from, const Vector3& to);

  // The lines drawn since the last Clear.
  static const std::vector<Line>& lines();
  // Forgets the lines and puts the colour back to white.
  static void Clear();
};

}  // namespace engine
