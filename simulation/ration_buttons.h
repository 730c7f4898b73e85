#pragma once
// One character's ration slot in the journal: gives or takes back today's ration of
// each supply (booked at once against the supplies), picks the character who gets the
// special item, and at the day's end turns what was given into the character's counters
// of days without each ration.

#include "engine/ref.h"
#include "simulation/character_bound_behaviour.h"

class SuppliesManager;
class dfControl;

class SessionManager;

class RationButtons : public CharacterBoundBehaviour {
 public:
  void OnRefresh() override;
  void Invalidate() override;
  void SetActiveLook(bool withSound) override;
  void SetInactiveLook(bool withSound) override;

  // The one operation that changes a ration; false when nothing was given or taken back.
  bool SetRation(bool give, bool forA, bool book);
  bool HasRationA() const;
  bool HasRationB() const;
  bool ToggleRationA() { return SetRation(!HasRationA(), true, true); }
  bool ToggleRationB() { return SetRation(!HasRationB(), false, true); }
  void OnClickRationA();
  void OnClickRationB();
  void ToggleBoth();
  void OnClickSpecialItem();
  void BrightenItemControl();
  void DimItemControl();

  float get_GivenA() const { return givenA_; }
  float get_GivenB() const { return givenB_; }
  // The three controls' looks; the controls (when the scene sets them) follow each change.
  engine::Ref<dfControl> rationAControl;
  engine::Ref<dfControl> rationBControl;
  engine::Ref<dfControl> itemControl;
  float get_RationAOpacity() const { return rationAOpacity_; }
  float get_RationBOpacity() const { return rationBOpacity_; }
  float get_ItemOpacity() const { return itemOpacity_; }
  bool get_RationAVisible() const { return rationAVisible_; }
  bool get_RationBVisible() const { return rationBVisible_; }
  bool get_ItemVisible() const { return itemVisible_; }

  // Whether the stocks still cover today's bookings. An event of the day's end can lower a
  // stock after the rations were booked; the supplies then refuse the whole consumption,
  // so nothing booked is eaten. Asked by the night just before the supplies consume.
  static bool RationsCovered(const SuppliesManager& supplies);
  // Withdraws bookings that will not be eaten, so totals and statistics stay true, and
  // takes back the fed days the slots counted for them at the day's end.
  static void WithdrawUneaten(SuppliesManager& supplies);

 private:
  void PlayClick();
  void ApplyLooks();

  // What the day's end counted, so a consumption refused later can be taken back.
  bool countedFedA_ = false;
  bool countedFedB_ = false;
  int drainBefore_ = 0;
  int criticalBefore_ = 0;
  float givenA_ = 0.0f;
  float givenB_ = 0.0f;
  float rationAOpacity_ = kInactiveOpacity;
  float rationBOpacity_ = kInactiveOpacity;
  float itemOpacity_ = kInactiveOpacity;
  bool rationAVisible_ = false;
  bool rationBVisible_ = false;
  bool itemVisible_ = false;
};
