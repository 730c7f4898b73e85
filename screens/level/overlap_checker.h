#pragma once
// The area that switches OverlapMembers: every frame each registered member's target
// runs exactly while the member's box overlaps this one (world axis-aligned bounds).
#include "screens/level/overlap_member.h"

class OverlapChecker : public OverlapMember {
 public:
  void Update() override;
};
