/*
 * Handles the clicks on one character's rations and special item, and carries the result into the
 * character's counters at the day's end. Ration clicks go through SetRation, which books with the
 * supplies, remembers the exact amount and refreshes the controls. Invalidate then turns the
 * remembered amounts into counters and clears them, while the bookings stay with the supplies.
 * WithdrawUneaten must run after that and before the supplies consume, because it relies on the
 * values Invalidate saved.
 */
#include "simulation/ration_buttons.h"

#include "engine/math/mathf.h"
#include "engine/object.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "ui/core/df_control.h"
#include "world/character/item_data.h"

namespace {
bool Given(float amount) { return !engine::Mathf::Approximately(amount, 0.0f); }
}  // namespace

bool RationButtons::HasRationA() const { return Given(givenA_); }
bool RationButtons::HasRationB() const { return Given(givenB_); }

// With book unset only the look changes: giving brightens a ration that is already held, and
// taking back dims it but keeps the amount. A booked gift replaces the remembered amount instead
// of adding to it, so callers first check that none is held; otherwise the earlier amount could
// not be returned exactly.
bool RationButtons::SetRation(bool give, bool forA, bool book) {
  if (!CharacterRegistry::IsActive(character_)) return false;
  SessionManager* session = get_Session();
  if (session == nullptr) return false;
  SuppliesManager& supplies = session->get_Supplies();
  float& given = forA ? givenA_ : givenB_;
  float& opacity = forA ? rationAOpacity_ : rationBOpacity_;
  bool result = false;
  if (give) {
    const float amount = book ? supplies.PlanRation(1, forA, true) : given;
    // A booking that yields nothing leaves the slot as it was, and the caller plays no click.
    if (Given(amount)) {
      opacity = kActiveOpacity;
      given = amount;
      result = true;
    }
  } else {
    if (book) {
      // Exactly what was booked goes back, whatever the ration size is now.
      result = supplies.PlanAmounts(forA ? -given : 0.0f, forA ? 0.0f : -given);
    }
    opacity = kInactiveOpacity;
    if (book) given = 0.0f;
  }
  ApplyLooks();
  session->get_Presenter()->ShowStatusBars(true, supplies.GetStockAAfterRations(), supplies.GetStockBAfterRations());
  return result;
}

void RationButtons::OnClickRationA() {
  if (ToggleRationA()) PlayClick();
}

void RationButtons::OnClickRationB() {
  if (ToggleRationB()) PlayClick();
}

void RationButtons::ToggleBoth() {
  const bool hasA = HasRationA();
  const bool hasB = HasRationB();
  bool any = false;
  // Two held rations are both taken back; in the other cases whatever is missing is given, so a
  // slot with only A gains B.
  if (hasA && hasB) {
    any = SetRation(false, true, true);
    // The call stands before "|| any" because short-circuiting would otherwise skip the second
    // ration whenever the first one succeeded.
    any = SetRation(false, false, true) || any;
  } else if (!hasA && !hasB) {
    any = SetRation(true, true, true);
    any = SetRation(true, false, true) || any;
  } else if (hasA) {
    any = SetRation(true, false, true);
  } else {
    any = SetRation(true, true, true);
  }
  if (any) PlayClick();
}

void RationButtons::OnClickSpecialItem() {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : nullptr;
  if (profile == nullptr || profile->GetItemDefinition(sim_names::kReservedItemName) == nullptr) return;
  // Offered to the day's event, the item is not free to reserve.
  const ItemData* offered = session->get_Events().get_OfferedItem();
  if (offered != nullptr && offered->get_Id() == sim_names::kReservedItemName) return;
  SuppliesManager& supplies = session->get_Supplies();
  // ItemSlot::SelectNext sets this flag when a slot picks the special supply item; the click has
  // no effect while it is set.
  if (supplies.get_SpecialItemClaimed()) return;
  // A second click by the same character gives up the reservation; a click by another character
  // takes it over.
  if (supplies.get_PendingCharacter() == character_) {
    supplies.set_PendingCharacter(nullptr);
    DimItemControl();
  } else {
    supplies.set_PendingCharacter(character_);
    BrightenItemControl();
  }
  PlayClick();
  // Only one slot holds the special item: dim the others.
  for (RationButtons* other : engine::Object::FindObjectsOfType<RationButtons>()) {
    if (other != this && supplies.get_PendingCharacter() != other->get_Character()) other->DimItemControl();
  }
}

void RationButtons::BrightenItemControl() {
  if (itemVisible_) itemOpacity_ = kActiveOpacity;
  ApplyLooks();
}

void RationButtons::DimItemControl() {
  if (itemVisible_) itemOpacity_ = kInactiveOpacity;
  ApplyLooks();
}

void RationButtons::ApplyLooks() {
  const auto apply = [](dfControl* control, float opacity, bool visible) {
    if (control == nullptr) return;
    control->set_Opacity(opacity);
    control->set_IsVisible(visible);
  };
  apply(rationAControl.get(), rationAOpacity_, rationAVisible_);
  apply(rationBControl.get(), rationBOpacity_, rationBVisible_);
  apply(itemControl.get(), itemOpacity_, itemVisible_);
}

void RationButtons::SetActiveLook(bool withSound) {
  set_ControlOpacity(kActiveOpacity);
  if (withSound) PlayClick();
}

void RationButtons::SetInactiveLook(bool withSound) {
  set_ControlOpacity(kInactiveOpacity);
  if (withSound) PlayClick();
}

void RationButtons::OnRefresh() {
  SetActiveLook(false);
  SetRation(false, true, false);
  SetRation(false, false, false);
  // Must come before itemVisible_ is recomputed, since dimming skips a hidden control: one that
  // this refresh hides would otherwise keep its bright look until it is shown again.
  DimItemControl();
  const bool out = IsCharacterOut();
  rationAVisible_ = !out;
  rationBVisible_ = !out;
  itemVisible_ = !out && character_ != nullptr &&
                 (character_->get_IsAfflicted() || character_->get_IsLowA()) && !character_->get_IsAway() &&
                 !character_->get_IsInactive();
  ApplyLooks();
}

void RationButtons::Invalidate() {
  state_ = false;
  // Counted as given; whether it is eaten is known only when the supplies consume, and the
  // night withdraws what is not (listeners of the day's end may still change the stocks).
  countedFedA_ = countedFedB_ = false;
  if (character_ != nullptr && !character_->get_IsAway() && !character_->get_IsDead() &&
      !character_->get_IsInactive()) {
    drainBefore_ = character_->get_DrainLevel();
    criticalBefore_ = character_->get_CriticalCount();
    countedFedA_ = Given(givenA_);
    countedFedB_ = Given(givenB_);
    // Days without ration A: at 2, a given ration makes it 0 and a missing one makes it 3. The
    // critical count does the same for ration B.
    character_->set_DrainLevel(countedFedA_ ? 0 : drainBefore_ + 1);
    character_->set_CriticalCount(countedFedB_ ? 0 : criticalBefore_ + 1);
  }
  // Only the slot's memory is cleared. The booking is not returned here, because the supplies
  // still need it to consume.
  givenA_ = 0.0f;
  givenB_ = 0.0f;
}

bool RationButtons::RationsCovered(const SuppliesManager& supplies) {
  return supplies.get_StockA() >= supplies.get_PlannedA() && supplies.get_StockB() >= supplies.get_PlannedB();
}

void RationButtons::WithdrawUneaten(SuppliesManager& supplies) {
  if (RationsCovered(supplies)) return;
  // The slots' own amounts are already zero by now, so the booked totals are cancelled as a whole.
  // One short stock cancels both kinds: with 3 of A against 4 planned, B goes back as well.
  supplies.PlanAmounts(-supplies.get_PlannedA(), -supplies.get_PlannedB());
  for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
    if (slot->character_ == nullptr) continue;
    // Restores the count an unfed day would have given: 2 before, 0 after Invalidate, now 3. The
    // flags are cleared afterwards so that a slot is not corrected twice.
    if (slot->countedFedA_) slot->character_->set_DrainLevel(slot->drainBefore_ + 1);
    if (slot->countedFedB_) slot->character_->set_CriticalCount(slot->criticalBefore_ + 1);
    slot->countedFedA_ = slot->countedFedB_ = false;
  }
}

void RationButtons::PlayClick() { SceneUtils::PlaySoundByName(session_names::kClickSound, false, nullptr, 0.0f); }
