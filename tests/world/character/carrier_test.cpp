// The carrier: slots filled by size, the refusal of what does not fit, the timing of
// the slot animations and the full report, and deliveries to the registry.
#include <gtest/gtest.h>

#include "engine/reflection.h"
#include "screens/level/info_panel_pair.h"
#include "screens/level/linked_object_group.h"
#include "tests/world/character/collection_fixture.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_event_binding.h"

namespace {

// A HUD tween that counts how often it was played.
class CountingTween : public dfPlayableBase {
 public:
  // Counts calls of Play, whether they come directly, through Run or from a binding by reflection.
  int plays = 0;
  const std::u16string& get_TweenName() const override { return name_; }
  void set_TweenName(std::u16string value) override { name_ = std::move(value); }
  // Reports that it is not playing even after Play, so every play is a fresh one and only the
  // counter changes.
  bool get_IsPlaying() const override { return false; }
  void Play() override { ++plays; }
  void Run() override { Play(); }
  void Stop() override {}
  void Reset() override {}

 private:
  std::u16string name_;
};

}  // namespace

// The binding plays a tween through its reflected Play.
ENGINE_REFLECT(CountingTween, dfPlayableBase) { r.Method("Play", &CountingTween::Play); }

namespace {

class CarrierTest : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    // Four slots, so that items of sizes 2 + 2 or 3 + 1 fill the carrier exactly.
    carrier->set_Capacity(4);
    player.Step();  // everything started
  }
};

TEST_F(CarrierTest, ItemsFillSlotsBySizeAndWhatDoesNotFitIsRefused) {
  ItemData* a = MakeItem(u"axe", {10, 0, 0}, 2);
  ItemData* b = MakeItem(u"map", {11, 0, 0}, 2);
  ItemData* c = MakeItem(u"cup", {12, 0, 0}, 1);
  EXPECT_TRUE(carrier->TryAdd(a));
  // Two slots are still free for an item of size 2, so the refusal comes from the item being
  // carried already and not from its size.
  EXPECT_FALSE(carrier->TryAdd(a)) << "the same item twice, though it fits";
  EXPECT_TRUE(carrier->TryAdd(b));
  EXPECT_TRUE(carrier->IsFull());
  EXPECT_FALSE(carrier->Fits(c));
  EXPECT_FALSE(carrier->TryAdd(c));
  EXPECT_EQ(carrier->get_SlotTotal(), 4);
  EXPECT_EQ(carrier->get_LastItem(), b);
  // Slot totals change at once, but the icons follow 0.75 s later, so the sprites are read after
  // 0.8 s.
  Run(Frames(0.8f));
  const char16_t* expected[] = {u"item_axe", u"item_axe", u"item_map", u"item_map"};
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(carrier->get_SlotSprite(slot), expected[slot]);
  }
}

TEST_F(CarrierTest, ExtraSlotsShowTheItemFadedOrTheContinuationSprite) {
  struct Row {
    const char16_t* continuation;
    const char16_t* extraSprite;
    float extraOpacity;
  };
  // An item of size 3 takes slots 0 to 2. The first shows its own icon at full opacity; the other
  // two show either the same icon at 0.6 or the continuation sprite at full opacity.
  const Row rows[] = {{u"", u"item_radio", 0.6f}, {u"more", u"more", 1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.continuation));
    carrier->ClearSlots();
    carrier->set_ContinuationSprite(row.continuation);
    carrier->RefreshHud();
    ASSERT_TRUE(carrier->TryAdd(MakeItem(u"radio", {10, 0, 0}, 3)));
    Run(Frames(0.8f));
    EXPECT_EQ(carrier->get_SlotSprite(0), u"item_radio");
    EXPECT_FLOAT_EQ(carrier->get_SlotOpacity(0), 1.0f);
    for (int slot = 1; slot < 3; ++slot) {
      EXPECT_EQ(carrier->get_SlotSprite(slot), row.extraSprite);
      EXPECT_FLOAT_EQ(carrier->get_SlotOpacity(slot), row.extraOpacity);
    }
    EXPECT_EQ(carrier->get_SlotSprite(3), u"empty") << "slot 4 is left alone";
  }
}

TEST_F(CarrierTest, TheSlotEventComesFirstTheIconAfterThreeQuartersAndFullOnceAfterOneAndAHalf) {
  int slotEvents = 0;
  int full = 0;
  int slotEventFrame = -1;
  int fullFrame = -1;
  carrier->GetSlotEvent(3)->AddListener([&] {
    ++slotEvents;
    slotEventFrame = engine::Time::frameCount();
  });
  carrier->get_BecameFull().AddListener([&] {
    ++full;
    fullFrame = engine::Time::frameCount();
  });
  // Slots are numbered 0 to 3; an index on either side of that range gives null, not an exception.
  EXPECT_EQ(carrier->GetSlotEvent(4), nullptr);
  EXPECT_EQ(carrier->GetSlotEvent(-1), nullptr);
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"rifle", {10, 0, 0}, 3)));
  // Taken before the item that fills the last slot, since both the icon's wait and the full report
  // are measured from that moment.
  const int t0 = engine::Time::frameCount();
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"cup", {11, 0, 0}, 1)));
  EXPECT_EQ(slotEvents, 1) << "raised at once";
  EXPECT_EQ(slotEventFrame, t0);
  // Frame times are sums of 1/60 s: a wait may end one frame either side of its mark.
  Run(Frames(0.75f) - 2);
  EXPECT_EQ(carrier->get_SlotSprite(3), u"");
  EXPECT_EQ(full, 0);
  Run(3);
  EXPECT_EQ(carrier->get_SlotSprite(3), u"item_cup") << "0.75 s after the event";
  Run(Frames(0.75f));
  EXPECT_EQ(full, 1);
  // The report comes 1.5 s, or 90 frames, after the carrier was filled, give or take one frame.
  EXPECT_NEAR(fullFrame - t0, Frames(1.5f), 1);
  EXPECT_TRUE(carrier->get_FullNotified());
  carrier->ClearSlots();
  // Fills all four slots again. Clearing them did not reset the notified flag, so even 2 s, well
  // past the 1.5 s wait, bring no second report.
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"tent", {12, 0, 0}, 4)));
  Run(Frames(2.0f));
  EXPECT_EQ(full, 1) << "not again until a delivery";
}

TEST_F(CarrierTest, DeliveriesRecordTheItemsAndClearTheHandsOnlyWhenAsked) {
  ItemData* a = MakeItem(u"axe", {10, 0, 0}, 2);
  ItemData* b = MakeItem(u"map", {11, 0, 0}, 1);
  carrier->TryAdd(a);
  carrier->TryAdd(b);
  Run(Frames(2.0f));
  carrier->DeliverAll(false);
  // The registry receives the items in the order they were picked up.
  EXPECT_EQ(registry->ToArray(), (std::vector<ItemData*>{a, b}));
  EXPECT_EQ(carrier->get_SlotTotal(), 3) << "the hands are kept";
  EXPECT_EQ(carrier->get_CarriedItems().size(), 2u);
  carrier->DeliverAll(true);
  // The hands were kept after the first delivery, so the same two items are recorded a second
  // time: 2 + 2 = 4.
  EXPECT_EQ(registry->get_Count(), 4);
  EXPECT_TRUE(carrier->IsEmpty());
  // The carrier is empty at once, while its icons need the usual wait before they show the empty
  // sprite.
  Run(Frames(0.8f));
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(carrier->get_SlotSprite(slot), u"empty");

  carrier->TryAdd(a);
  // Destroyed immediately, so that the delivery on the next line already finds no registry.
  engine::Object::DestroyImmediate(registry->gameObject());
  carrier->DeliverAll(true);
  EXPECT_EQ(carrier->get_SlotTotal(), 2) << "no registry: nothing delivered, nothing changed";
}

// The HUD's panels play on the carrier's refusal and on its becoming full, each slot's
// tween on that slot's event, and the slot icons read the carrier.
TEST_F(CarrierTest, RefreshingTheHudBindsItsTweensToTheCarriersEvents) {
  // Sets the playable and leaves the event source and the event names open; RefreshHud supplies
  // those.
  auto tweenOn = [](engine::GameObject* object) {
    auto* tween = object->AddComponent<CountingTween>();
    auto* binding = object->AddComponent<dfTweenEventBinding>();
    binding->Tween = tween;
    return std::pair{tween, binding};
  };
  engine::GameObject* hud = engine::GameObject::Create("hud");
  engine::GameObject* refusedPanel = engine::GameObject::Create("refused", hud->transform());
  engine::GameObject* fullPanel = engine::GameObject::Create("full", hud->transform());
  auto* panels = hud->AddComponent<InfoPanelPair>();
  // The order matters: the first panel belongs to becoming full and the second to a refusal.
  panels->set_FirstPanel(fullPanel);
  panels->set_SecondPanel(refusedPanel);
  CountingTween* refused = tweenOn(refusedPanel).first;
  CountingTween* full = tweenOn(fullPanel).first;
  auto* group = hud->AddComponent<LinkedObjectGroup>();
  std::vector<LinkedObjectGroup::Entry> entries;
  std::vector<CountingTween*> slotTweens;
  for (int slot = 0; slot < Carrier::kSlotCount; ++slot) {
    engine::GameObject* icon = engine::GameObject::Create("slot", hud->transform());
    auto [tween, binding] = tweenOn(icon);
    slotTweens.push_back(tween);
    // Pairs the slot's data proxy with its tween binding. The position in the list decides which
    // slot of the carrier the entry follows.
    entries.push_back({icon->AddComponent<dfDataObjectProxy>(), binding});
  }
  group->set_Entries(entries);
  carrier->RefreshHud();

  EXPECT_EQ(entries[2].proxy->get_Data(), carrier);
  carrier->RaiseRefused();
  EXPECT_EQ(refused->plays, 1);
  EXPECT_EQ(full->plays, 0);
  // An item of size 3 raises the events of slots 0, 1 and 2 within TryAdd, so the counts can be
  // read without a step.
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"tent", {10, 0, 0}, 3)));
  const std::vector<int> slotPlays = {slotTweens[0]->plays, slotTweens[1]->plays, slotTweens[2]->plays,
                                      slotTweens[3]->plays};
  EXPECT_EQ(slotPlays, (std::vector<int>{1, 1, 1, 0})) << "slot n plays on SlotChanging n";
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"cup", {11, 0, 0}, 1)));
  // Just past the 1.5 s after which the full carrier reports itself.
  Run(Frames(1.6f));
  EXPECT_EQ(full->plays, 1) << "the first panel plays when the hands are full";
  EXPECT_EQ(slotTweens[3]->plays, 1);
  carrier->RefreshHud();
  carrier->RaiseRefused();
  // One refusal adds one play, 1 + 1 = 2. Had the first subscription stayed beside the new one,
  // the count would be 3.
  EXPECT_EQ(refused->plays, 2) << "binding again replaces the subscription";
}

}  // namespace
