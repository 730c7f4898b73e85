/*
 * Keeps the recorded lines and the current drawing colour in one state object, which State()
 * builds on first use and every method goes through.
 */
#include "engine/gizmos.h"

#include "engine/static_reset.h"

namespace engine {
namespace {

struct GizmoState {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<Gizmos::Line> lines;
};

GizmoState& State() {
  static GizmoState state;
  StaticReset::Register(&Gizmos::Clear);
  return state;
}

}  // namespace

Color Gizmos::color() { return State().color; }
void Gizmos::set_color(const Color& value) { State().color = value; }
void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
  GizmoState& state = State();
  // The line takes its own copy of the colour, so a later set_color does not repaint it.
  state.lines.push_back(Line{from, to, state.color});
}
const std::vector<Gizmos::Line>& Gizmos::lines() { return State().lines; }
void Gizmos::Clear() {
  GizmoState& state = State();
  state.lines.clear();
  state.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace engine
