#pragma once
// What the scavenging character carries: items take as many consecutive hand slots as
// their size, up to the capacity. A slot change raises the slot's event at once (the
// HUD's tween plays), shows the new icon 0.75 s later, and 0.75 s after that reports
// once when the hands are full. A delivery hands every carried item to the level's
// registry of delivered items.
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "world/character/item_data.h"

class NameRegistry;
class PlayerController;
class dfTweenEventBinding;
namespace engine {
class GameObject;
}

class Carrier : public engine::Behaviour {
 public:
  using Notification = engine::Event<>;
  static constexpr int kSlotCount = 4;
  static constexpr float kSlotChangeSeconds = 0.75f;
  static constexpr float kExtraSlotOpacity = 0.6f;

  bool TryAdd(ItemData* item);
  bool CanTake(const ItemData* item) const;
  bool Fits(const ItemData* item) const;
  bool IsEmpty() const { return slotTotal_ == 0; }
  bool IsFull() const { return slotTotal_ >= capacity_; }
  void DeliverAll(bool clearHands);
  void ClearSlots();
  void RefreshHud();

  ItemData* get_LastItem() const { return lastAdded_.get(); }
  bool get_Int24() const { return panelShownOnce_; }
  void set_Int24(bool value) { panelShownOnce_ = value; }
  void RaiseRefused() { refused_.Invoke(); }
  void RaiseBecameFull() { becameFull_.Invoke(); }
  // The event of slot 0 to 3; null for any other index.
  Notification* GetSlotEvent(int index);
  Notification& get_Refused() { return refused_; }
  Notification& get_BecameFull() { return becameFull_; }

  int get_Capacity() const { return capacity_; }
  void set_Capacity(int value) { capacity_ = value; }
  int get_SlotTotal() const { return slotTotal_; }
  const std::vector<engine::Ref<ItemData>>& get_CarriedItems() const { return carriedItems_; }
  const std::u16string& get_SlotSprite(int index) const { return slotSprites_[static_cast<std::size_t>(index)]; }
  float get_SlotOpacity(int index) const { return slotOpacities_[static_cast<std::size_t>(index)]; }
  void set_EmptySlotSprite(std::u16string sprite) { emptySlotSprite_ = std::move(sprite); }
  void set_ContinuationSprite(std::u16string sprite) { continuationSprite_ = std::move(sprite); }
  bool get_FullNotified() const { return fullNotified_; }

  // The HUD's data binding reads the slots by these names.
  std::u16string get_SlotSprite1() const { return slotSprites_[0]; }
  std::u16string get_SlotSprite2() const { return slotSprites_[1]; }
  std::u16string get_SlotSprite3() const { return slotSprites_[2]; }
  std::u16string get_SlotSprite4() const { return slotSprites_[3]; }
  float get_SlotOpacity1() const { return slotOpacities_[0]; }
  float get_SlotOpacity2() const { return slotOpacities_[1]; }
  float get_SlotOpacity3() const { return slotOpacities_[2]; }
  float get_SlotOpacity4() const { return slotOpacities_[3]; }

 private:
  void ShowInSlots(const std::u16string& sprite, int size);
  engine::Routine SlotAnimation(int slot, std::u16string sprite, float opacity);
  NameRegistry* Registry();
  PlayerController* Controller();
  static dfTweenEventBinding* PanelBinding(engine::GameObject* panel);
  // Plays the binding's tween on the carrier's event of that name.
  void BindTween(dfTweenEventBinding* binding, std::u16string eventName);

  bool panelShownOnce_ = false;
  int capacity_ = 4;
  std::array<std::u16string, kSlotCount> slotSprites_;
  std::array<float, kSlotCount> slotOpacities_{};
  std::u16string emptySlotSprite_;
  std::u16string continuationSprite_;
  std::array<Notification, kSlotCount> slotChanging_;
  Notification refused_;
  Notification becameFull_;
  std::vector<engine::Ref<ItemData>> carriedItems_;
  int slotTotal_ = 0;
  bool fullNotified_ = false;
  engine::Ref<NameRegistry> registry_;
  engine::Ref<PlayerController> controller_;
  engine::Ref<ItemData> lastAdded_;
};
