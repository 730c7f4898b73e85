#pragma once
// Containers follow their children: an added child's visibility, position and size
// notices (and its z-order's, for containers that order by it) reach the container,
// and a removed child's are unsubscribed. The container declares the forwarding
// handlers OnChildFlag, OnChildVector and, with the z-order, OnChildOrder, and makes
// this helper a friend.
#include "ui/core/df_control.h"
#include "ui/core/df_liveness_guard.h"

template <class Container, bool kWithZOrder>
class dfChildEventLinks {
 public:
  // The base's added handling, then the child's notices. False when the container did
  // not outlive the base's handling or there is no child: the caller stops there.
  static bool Added(Container* owner, dfControl* child) {
    const dfLivenessGuard guard(owner);
    owner->dfControl::OnControlAdded(child);
    if (!guard || child == nullptr) return false;
    child->IsVisibleChanged.AddListener(owner, &Container::OnChildFlag);
    child->PositionChanged.AddListener(owner, &Container::OnChildVector);
    child->SizeChanged.AddListener(owner, &Container::OnChildVector);
    if constexpr (kWithZOrder) child->ZOrderChanged.AddListener(owner, &Container::OnChildOrder);
    return true;
  }

  // The base's removed handling, then the child's notices go. False when the container
  // did not outlive the base's handling.
  static bool Removed(Container* owner, dfControl* child) {
    const dfLivenessGuard guard(owner);
    owner->dfControl::OnControlRemoved(child);
    if (!guard) return false;
    if (child == nullptr) return true;
    child->IsVisibleChanged.RemoveListener(owner, &Container::OnChildFlag);
    child->PositionChanged.RemoveListener(owner, &Container::OnChildVector);
    child->SizeChanged.RemoveListener(owner, &Container::OnChildVector);
    if constexpr (kWithZOrder) child->ZOrderChanged.RemoveListener(owner, &Container::OnChildOrder);
    return true;
  }
};
