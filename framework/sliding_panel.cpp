/*
 * Drag events grow an offset, press and release events zero it, and each Update moves the target's
 * anchored position toward it.
 */
#include "framework/sliding_panel.h"

#include <limits>

#include "engine/time.h"

void SlidingPanel::Connect() {
  DragEvent.AddListener(this, &SlidingPanel::AddOffset);
  PressEvent.AddListener(this, &SlidingPanel::ResetOffset);
  ReleaseEvent.AddListener(this, &SlidingPanel::ResetOffset);
  offset_ = engine::Vector2();
}

void SlidingPanel::Start() { Connect(); }

void SlidingPanel::Update() {
  // Limited here and not in AddOffset, so drags add up freely between updates: at the default
  // limit (300, 0) becomes (200, 0).
  offset_ = engine::Vector2::ClampMagnitude(offset_, maxDistance);
  engine::ui::RectTransform* panel = target.get();
  if (panel == nullptr) return;
  panel->set_anchoredPosition(engine::Vector2::SmoothDamp(panel->anchoredPosition(), offset_, velocity_, smoothTime,
                                                          std::numeric_limits<float>::max(),
                                                          engine::Time::deltaTime()));
}
