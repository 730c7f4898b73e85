#include "screens/level/overlap_member.h"

#include <algorithm>

void OverlapMember::OnEnable() {
  // Registered on first use, so no run's members reach the next.
  engine::StaticReset::Register(&OverlapMember::ClearMembers);
  members_.push_back(this);
}

void OverlapMember::OnDisable() { std::erase(members_, this); }

engine::Bounds OverlapMember::GetBounds() {
  box_->set_enabled(true);
  return box_->bounds();
}

void OverlapMember::SetTargetEnabled(bool value) {
  // The checker is a member too and usually has no target of its own.
  if (!target_ || target_->enabled() == value) return;
  target_->set_enabled(value);
  ApplyBoxSize();
}

void OverlapMember::ApplyBoxSize() {
  if (boxSize_ != engine::Vector3(0.0f, 0.0f, 0.0f)) box_->set_size(boxSize_);
}
