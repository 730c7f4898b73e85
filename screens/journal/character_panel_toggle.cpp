/*
 * Turns taps on a character into the event manager's chosen member, and a second switch into its
 * selection flag. A panel tap passes the null and out checks first, then writes the chosen member,
 * then sets the looks and slot modes, and tells the journal view last.
 */
#include "screens/journal/character_panel_toggle.h"

#include "screens/journal/journal_view.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/item_slot.h"
#include "world/character/item_data.h"
#include "simulation/session_manager.h"

void CharacterPanelToggle::OnRefresh() {
  CharacterBoundBehaviour::OnRefresh();
  SetInactiveLook(false);
}

bool CharacterPanelToggle::IsCharacterOut() const {
  if (CharacterBoundBehaviour::IsCharacterOut()) return true;
  SessionManager* session = get_Session();
  const EventAsset* event = session != nullptr ? session->get_Events().get_CurrentEvent() : nullptr;
  // A low character counts as out when there is no current event or the event does not repeat.
  // character_ is read without a null test, so Toggle tests it before asking.
  return (event == nullptr || !event->get_Repeats()) && character_->get_IsLowB();
}

bool CharacterPanelToggle::Toggle() {
  if (character_ == nullptr || IsCharacterOut()) return false;
  SessionManager* session = get_Session();
  if (session == nullptr) return false;
  EventManager& events = session->get_Events();
  JournalView* journal = session->get_Presenter();
  if (state_) {
    // The notes are cleared while the manager still holds the chosen member; after the next line
    // it could no longer be reached from here.
    if (CharacterStats* selected = events.get_ChosenMember()) selected->ClearNotes();
    events.set_ChosenMember(nullptr);
    SetInactiveLook(true);
    for (const auto& ref : journal->get_CharacterSlots()) {
      if (ItemSlot* slot = ref.get()) {
        slot->Reset();
        slot->SetInactiveLook(false);
        slot->set_Mode(1);
      }
    }
    journal->ShowCharacterPanel(true, false, character_);
    return false;
  }
  events.set_ChosenMember(character_);
  SetActiveLook(true);
  bool first = true;
  for (const auto& ref : journal->get_CharacterSlots()) {
    if (ItemSlot* slot = ref.get()) {
      slot->SetActiveLook(false);
      // Mode 0 goes to the head of the list alone. An empty first reference still uses up the
      // turn, so the second slot never takes its place.
      if (first) slot->set_Mode(0);
    }
    first = false;
  }
  journal->ShowCharacterPanel(true, true, character_);
  return true;
}

void CharacterSelectToggle::Start() {
  // The toggle stays visible without a character.
  set_RemoveWhenUnbound(false);
  CharacterBoundBehaviour::Start();
}

bool CharacterSelectToggle::Toggle() {
  SessionManager* session = get_Session();
  const bool was = state_;
  state_ = !state_;
  if (was) {
    SetInactiveLook(true);
  } else {
    SetActiveLook(true);
  }
  if (session != nullptr) session->get_Events().set_SelectionFlag(!was);
  return state_;
}
