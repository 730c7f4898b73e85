#pragma once
// The journal's character toggles. The portrait button selects its character for the
// current event and opens the character panel for it (a second tap deselects); the
// select toggle switches the event manager's selection flag.
#include "simulation/character_bound_behaviour.h"

class CharacterPanelToggle : public CharacterBoundBehaviour {
 public:
  void OnRefresh() override;
  // Out as the base says, or low on the second stat unless the current event repeats.
  bool IsCharacterOut() const override;
  // The new selected state; false when the tap was ignored.
  bool Toggle();
  void ExtraHook() override {}
};

class CharacterSelectToggle : public CharacterBoundBehaviour {
 public:
  void Start() override;
  bool Toggle();
};
