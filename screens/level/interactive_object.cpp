/*
 * Registers with the game manager at start; switched on, it claims an item from the manager's
 * prompt table and starts a timed show that ends in a hide. Two flags link the routines: showing_
 * is up from the show until a hide takes it down, and done_ goes up at the first hide request.
 */
#include "screens/level/interactive_object.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "framework/game_manager.h"
#include "framework/service_locator.h"
#include "world/character/item_data.h"

ItemData* InteractiveObject::get_SelectedEntry() const { return selectedEntry_.get(); }

void InteractiveObject::Start() {
  if (GameManager* manager = get_GameManager()) manager->RegisterInteractive(this);
}

GameManager* InteractiveObject::get_GameManager() {
  if (gameManager_.get() == nullptr) gameManager_ = ServiceLocator::Get<GameManager>();
  return gameManager_.get();
}

void InteractiveObject::SetActivated(bool on, const std::optional<std::u16string>& entryName) {
  if (on) {
    Activate(entryName);
  } else {
    Deactivate();
  }
}

// A name picks the first entry with that id and replaces an earlier selection, whatever AddUnique
// returns; an unknown name changes nothing. Without a name an existing selection stays, and a
// drawn item counts only if its object is active and AddUnique accepts it.
void InteractiveObject::SelectEntry(const std::optional<std::u16string>& entryName) {
  GameManager* manager = get_GameManager();
  if (manager == nullptr) return;
  const auto& table = manager->get_PromptItems();
  if (entryName) {
    for (const auto& object : table) {
      ItemData* item = object.get() != nullptr ? object->GetComponent<ItemData>() : nullptr;
      if (item == nullptr || item->get_Id() != *entryName) continue;
      selectedEntry_ = item;
      manager->AddUnique(item);
      return;
    }
    return;
  }
  if (selectedEntry_.get() != nullptr || table.empty()) return;
  // Bounded: a level whose live items are all claimed selects nothing.
  for (int draw = 0; draw < kMaxSelectionDraws; ++draw) {
    const auto& object = table[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(table.size())))];
    ItemData* item = object.get() != nullptr ? object->GetComponent<ItemData>() : nullptr;
    if (item == nullptr || !item->gameObject()->activeSelf()) continue;
    if (manager->AddUnique(item)) {
      selectedEntry_ = item;
      return;
    }
  }
}

void InteractiveObject::Activate(const std::optional<std::u16string>& entryName) {
  SelectEntry(entryName);
  StartCoroutine(ShowRoutine());
}

// Empty here; HideRoutine calls it through the virtual, so an override runs once the hide delay is
// over.
void InteractiveObject::Deactivate() {}

void InteractiveObject::OnTriggered() { StartCoroutine(HideRoutine()); }

engine::Routine InteractiveObject::ShowRoutine() {
  showing_ = true;
  co_await engine::WaitForSeconds(displayTime_);
  // OnTriggered may have hidden the object during the wait; done_ then prevents a second hide.
  if (!done_) StartCoroutine(HideRoutine());
}

engine::Routine InteractiveObject::HideRoutine() {
  done_ = true;
  if (!showing_) co_return;
  // Lowered before the wait, so another trigger within the quarter second returns above and
  // Deactivate is not repeated.
  showing_ = false;
  co_await engine::WaitForSeconds(kHideSeconds);
  Deactivate();
}
