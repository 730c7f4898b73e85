/*
 * Tracks the items being carried against a slot capacity, shows them in HUD slots and hands them
 * over to a registry. TryAdd and ClearSlots change the totals at once, while the slot pictures
 * follow later through coroutines, which also announce that the carrier is full. RefreshHud points
 * the HUD's tween bindings at this carrier by event name, and the reflection block at the end
 * registers those names, so both must build them alike.
 */
#include "world/character/carrier.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/reflection.h"
#include "framework/scene_utils.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "screens/level/info_panel_pair.h"
#include "screens/level/linked_object_group.h"
#include "world/character/world_names.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"

bool Carrier::CanTake(const ItemData* item) const {
  if (item == nullptr) return false;
  // Compared by identity: a different item with the same icon and size can still be taken.
  const bool carried =
      std::any_of(carriedItems_.begin(), carriedItems_.end(), [&](const auto& c) { return c.get() == item; });
  return !carried && Fits(item);
}

// slotTotal_ sums item sizes, not items: with capacity 4 and 3 slots used, size 1 fits and size 2
// does not.
bool Carrier::Fits(const ItemData* item) const { return item != nullptr && capacity_ >= slotTotal_ + item->get_Size(); }

bool Carrier::TryAdd(ItemData* item) {
  if (!CanTake(item)) return false;
  // Must come before slotTotal_ grows, because ShowInSlots takes the old total as the item's first
  // slot.
  ShowInSlots(item->get_IconName(), item->get_Size());
  carriedItems_.emplace_back(item);
  slotTotal_ += item->get_Size();
  lastAdded_ = item;
  return true;
}

// With slotTotal_ at 1 and size 3, slot 1 gets the item's sprite at full opacity. Slots 2 and 3
// get the continuation sprite at full opacity or, if none is set, the item's own sprite at
// kExtraSlotOpacity.
void Carrier::ShowInSlots(const std::u16string& sprite, int size) {
  const int first = slotTotal_;
  StartCoroutine(SlotAnimation(first, sprite, 1.0f));
  if (size <= 1) return;
  const bool ownSprite = continuationSprite_.empty();
  const std::u16string& extra = ownSprite ? sprite : continuationSprite_;
  const float opacity = ownSprite ? kExtraSlotOpacity : 1.0f;
  for (int slot = first + 1; slot <= first + size - 1; ++slot) StartCoroutine(SlotAnimation(slot, extra, opacity));
}

Carrier::Notification* Carrier::GetSlotEvent(int index) {
  if (index < 0 || index >= kSlotCount) return nullptr;
  return &slotChanging_[static_cast<std::size_t>(index)];
}

// The sprite is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
engine::Routine Carrier::SlotAnimation(int slot, std::u16string sprite, float opacity) {
  // The event goes out one wait before the picture changes, so a tween bound to it is already
  // running at the swap.
  if (Notification* event = GetSlotEvent(slot)) event->Invoke();
  co_await engine::WaitForSeconds(kSlotChangeSeconds);
  if (slot >= 0 && slot < kSlotCount) {
    slotSprites_[static_cast<std::size_t>(slot)] = sprite;
    slotOpacities_[static_cast<std::size_t>(slot)] = opacity;
  }
  co_await engine::WaitForSeconds(kSlotChangeSeconds);
  // The total is read after both waits, so it reflects items added meanwhile. An item of several
  // slots runs several of these coroutines, and fullNotified_ lets only the first one announce.
  if (!fullNotified_ && slotTotal_ >= capacity_) {
    if (PlayerController* controller = Controller()) controller->ResetRefusalTimer();
    fullNotified_ = true;
    becameFull_.Invoke();
  }
}

void Carrier::ClearSlots() {
  // Slots are emptied through the same animation, so they raise their events too. The loop needs
  // the old total, which is why it is zeroed last.
  for (int slot = 0; slot < slotTotal_; ++slot) StartCoroutine(SlotAnimation(slot, emptySlotSprite_, 1.0f));
  carriedItems_.clear();
  slotTotal_ = 0;
}

void Carrier::DeliverAll(bool clearHands) {
  NameRegistry* registry = Registry();
  // Without a registry nothing is delivered and the items stay in hand.
  if (registry == nullptr) return;
  std::vector<ItemData*> items;
  for (const auto& item : carriedItems_) items.push_back(item.get());
  // Handed over before ClearSlots empties carriedItems_.
  registry->AddRange(items);
  if (clearHands) ClearSlots();
  // Rearms the announcement, so filling up again raises becameFull_ once more.
  fullNotified_ = false;
}

void Carrier::RefreshHud() {
  slotSprites_.fill(emptySlotSprite_);
  slotOpacities_.fill(1.0f);
  if (const InfoPanelPair* panels = engine::Object::FindObjectOfType<InfoPanelPair>()) {
    BindTween(PanelBinding(panels->get_SecondPanel()), world_names::kRefusedEventName);
    BindTween(PanelBinding(panels->get_FirstPanel()), world_names::kBecameFullEventName);
  }
  if (LinkedObjectGroup* group = engine::Object::FindObjectOfType<LinkedObjectGroup>()) {
    // Event names count slots from 1, while GetSlotEvent and the arrays count from 0; the
    // registration below adds 1 to match.
    int slot = 1;
    for (LinkedObjectGroup::Entry& entry : group->get_Entries()) {
      if (dfDataObjectProxy* proxy = entry.proxy.get()) proxy->set_Data(this);
      BindTween(entry.binding.get(), engine::FormatOrRaw(world_names::kSlotEventFormat, slot));
      ++slot;
    }
  }
}

dfTweenEventBinding* Carrier::PanelBinding(engine::GameObject* panel) {
  return panel != nullptr ? panel->GetComponent<dfTweenEventBinding>() : nullptr;
}

void Carrier::BindTween(dfTweenEventBinding* binding, std::u16string eventName) {
  if (binding == nullptr) return;
  binding->EventSource = this;
  binding->StartEvent = std::move(eventName);
  // Binds explicitly because the source and event name have just changed; a binding that is
  // already active is rebuilt with them.
  binding->Bind();
}

NameRegistry* Carrier::Registry() {
  // Looked up on first use and again whenever the kept reference reads null.
  if (registry_.get() == nullptr) registry_ = SceneUtils::FindDeliveredItemRegistry();
  return registry_.get();
}

PlayerController* Carrier::Controller() {
  if (controller_.get() == nullptr) controller_ = SceneUtils::FindSequenceManager();
  return controller_.get();
}

namespace {

// The carrier's events by name, so the HUD's tween bindings can subscribe to them.
template <class Get>
void ReflectEvent(engine::TypeBuilder<Carrier>& r, std::string name, Get get) {
  r.Event<>(
      std::move(name),
      [get](Carrier& carrier, std::function<void()> handler) { return get(carrier).AddListener(std::move(handler)); },
      [get](Carrier& carrier, engine::SubscriptionToken token) {
        get(carrier).RemoveListener(token);
        return true;
      });
}

}  // namespace

ENGINE_REFLECT(Carrier, engine::Behaviour) {
  ReflectEvent(r, engine::ToUtf8(world_names::kRefusedEventName), [](Carrier& c) -> auto& { return c.get_Refused(); });
  ReflectEvent(r, engine::ToUtf8(world_names::kBecameFullEventName),
               [](Carrier& c) -> auto& { return c.get_BecameFull(); });
  for (int slot = 0; slot < Carrier::kSlotCount; ++slot) {
    // The lambda captures the slot by value because it runs after the loop has ended. The loop
    // bounds keep it in range, so GetSlotEvent does not return null here.
    ReflectEvent(r, engine::ToUtf8(engine::FormatOrRaw(world_names::kSlotEventFormat, slot + 1)),
                 [slot](Carrier& c) -> auto& { return *c.GetSlotEvent(slot); });
  }
  r.Property("slotSprite1", &Carrier::get_SlotSprite1);
  r.Property("slotSprite2", &Carrier::get_SlotSprite2);
  r.Property("slotSprite3", &Carrier::get_SlotSprite3);
  r.Property("slotSprite4", &Carrier::get_SlotSprite4);
  r.Property("slotOpacity1", &Carrier::get_SlotOpacity1);
  r.Property("slotOpacity2", &Carrier::get_SlotOpacity2);
  r.Property("slotOpacity3", &Carrier::get_SlotOpacity3);
  r.Property("slotOpacity4", &Carrier::get_SlotOpacity4);
}
