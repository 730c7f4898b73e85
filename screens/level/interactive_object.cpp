#include "screens/level/interactive_object.h"

#include "engine/object.h"
#include "framework/game_manager.h"
#include "world/character/item_data.h"

void InteractiveObject::Start() {
  if (GameManager* manager = engine::Object::FindObjectOfType<GameManager>()) manager->RegisterInteractive(this);
}

void InteractiveObject::SetActivated(bool on, const std::optional<std::u16string>& entryName) {
  if (on) {
    Activate(entryName);
  } else {
    Deactivate();
  }
}

void InteractiveObject::Activate(const std::optional<std::u16string>& entryName) {
  done_ = true;
  showing_ = true;
  selectedEntry_ = nullptr;
  if (!entryName.has_value()) return;
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    if (item->get_Id() == *entryName) {
      selectedEntry_ = item;
      return;
    }
  }
}

void InteractiveObject::Deactivate() { showing_ = false; }

ItemData* InteractiveObject::get_SelectedEntry() const { return selectedEntry_.get(); }
