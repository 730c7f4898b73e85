/*
 * Lets a button offer an item or supply for the current event and take it back. Toggle asks
 * IsBlocked first, then updates the event manager's offer, the planned supply amounts and its own
 * state_, and refreshes the event card last. The offer and the plan live in the session, outside
 * the button, so a new offer first releases a supply that was reserved before.
 */
#include "simulation/event_item_choice.h"

#include "framework/profile_store.h"
#include "screens/journal/journal_view.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "simulation/supplies_manager.h"
#include "ui/controls/df_sprite.h"
#include "world/character/item_data.h"

void EventItemChoice::Start() {
  // A choice lives on its card button whether or not a character is bound.
  set_RemoveWhenUnbound(false);
  // Its state is whether the item is offered: the binding's poll of a character away
  // would overwrite it (a choice bound to nobody read as offered before any tap).
  set_PollEnabled(false);
  FindSprite();
  CharacterBoundBehaviour::Start();
}

dfSprite* EventItemChoice::FindSprite() {
  if (!sprite_) sprite_ = GetComponent<dfSprite>();
  return sprite_.get();
}

// Forgets only the item and its name; state_ and the offer held by the event manager stay, so no
// reservation is given back.
void EventItemChoice::Reset() {
  item_ = nullptr;
  itemName_.clear();
}

// A missing session or event blocks. Having exactly the requested amount is enough: with 2
// requested, 2 pass and 1 blocks.
bool EventItemChoice::IsBlocked() const {
  SessionManager* session = get_Session();
  if (session == nullptr) return true;
  const EventManager& events = session->get_Events();
  const EventAsset* event = events.get_CurrentEvent();
  if (event == nullptr) return true;
  const SuppliesManager& supplies = session->get_Supplies();
  ProfileStore* profile = session->get_Profile();
  const float requested = static_cast<float>(event->GetRequestedCount(itemName_));
  auto offeredEntry = [&](std::u16string_view name) {
    const ItemData* offered = events.get_OfferedItem();
    return offered != nullptr && offered->get_Id() == name;
  };
  if (itemName_ == sim_names::kSupplyAItemName) {
    // The current offer can always be taken back.
    if (events.get_OfferedSupplyA() || offeredEntry(sim_names::kSupplyAItemName)) return false;
    return supplies.GetStockAAfterRations() < requested;
  }
  if (itemName_ == sim_names::kSupplyBItemName) {
    if (events.get_OfferedSupplyB() || offeredEntry(sim_names::kSupplyBItemName)) return false;
    return supplies.GetStockBAfterRations() < requested;
  }
  if (profile == nullptr) return true;
  // This item is not counted: it needs a definition and no pending character.
  if (itemName_ == sim_names::kReservedItemName) {
    if (supplies.get_PendingCharacter() != nullptr) return true;
    return profile->GetItemDefinition(itemName_) == nullptr;
  }
  return static_cast<float>(profile->CountItem(itemName_)) < requested;
}

// Once IsBlocked has answered false, the session and the current event are known to exist, so both
// are used unchecked below.
bool EventItemChoice::Toggle() {
  if (IsBlocked()) return false;
  SessionManager* session = get_Session();
  ProfileStore* profile = session->get_Profile();
  if (item_ == nullptr && profile != nullptr) item_ = profile->GetItemDefinition(itemName_);
  const bool supplyA = itemName_ == sim_names::kSupplyAItemName;
  const bool supplyB = itemName_ == sim_names::kSupplyBItemName;
  const bool held = item_ != nullptr;
  // Neither a supply nor an item with a definition: nothing changes, and the present state is the
  // answer.
  if (!supplyA && !supplyB && !held) return state_;
  EventManager& events = session->get_Events();
  SuppliesManager& supplies = session->get_Supplies();
  const bool selected = !state_;
  const float requested = static_cast<float>(events.get_CurrentEvent()->GetRequestedCount(itemName_));
  if (selected) {
    // Another offer of a supply gives its reservation back first.
    const EventAsset* event = events.get_CurrentEvent();
    // If A was offered with 2 requested and B with 3 is tapped, the plan gets -2 for A here and 3
    // for B below. Clearing the flag as well keeps the same reservation from being returned twice.
    if (events.get_OfferedSupplyA() && (supplyB || held)) {
      events.set_OfferedSupplyA(false);
      supplies.PlanAmounts(-static_cast<float>(event->GetRequestedCount(sim_names::kSupplyAItemName)), 0.0f);
    }
    if (events.get_OfferedSupplyB() && (supplyA || held)) {
      events.set_OfferedSupplyB(false);
      supplies.PlanAmounts(0.0f, -static_cast<float>(event->GetRequestedCount(sim_names::kSupplyBItemName)));
    }
    // A refused reservation leaves the plan as it was; the offer stands all the same.
    if (supplyA) {
      supplies.PlanAmounts(requested, 0.0f);
      events.set_OfferedSupplyA(true);
    } else if (supplyB) {
      supplies.PlanAmounts(0.0f, requested);
      events.set_OfferedSupplyB(true);
    }
    // For a supply without an item definition this stores null, which also drops an item offered
    // before.
    events.set_OfferedItem(item_);
    state_ = true;
    SetActiveLook(true);
  } else {
    // Plans the negative of the amount requested on offering, so that the two cancel out.
    if (supplyA) supplies.PlanAmounts(-requested, 0.0f);
    if (supplyB) supplies.PlanAmounts(0.0f, -requested);
    events.set_OfferedItem(nullptr);
    events.set_OfferedSupplyA(false);
    events.set_OfferedSupplyB(false);
    state_ = false;
    SetInactiveLook(true);
    session->NotifyOpenQuestion();
  }
  session->get_Presenter()->ShowCurrentEvent(true, selected, item_, supplyA, supplyB);
  return selected;
}
