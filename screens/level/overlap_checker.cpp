#include "screens/level/overlap_checker.h"

void OverlapChecker::Update() {
  // A copy: a target switched on or off may enable or disable members.
  const std::vector<OverlapMember*> members = Members();
  for (OverlapMember* member : members) {
    member->SetTargetEnabled(GetBounds().Intersects(member->GetBounds()));
  }
  box()->set_enabled(true);
  ApplyBoxSize();
}
