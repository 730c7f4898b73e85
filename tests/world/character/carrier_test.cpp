// The carrier: slots filled by size, the refusal of what does not fit, the timing of
// the slot animations and the full report, and deliveries to the registry.
#include <gtest/gtest.h>

#include "tests/world/character/collection_fixture.h"

namespace {

class CarrierTest : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    carrier->set_Capacity(4);
    player.Step();  // everything started
  }
};

TEST_F(CarrierTest, ItemsFillSlotsBySizeAndWhatDoesNotFitIsRefused) {
  ItemData* a = MakeItem(u"axe", {10, 0, 0}, 2);
  ItemData* b = MakeItem(u"map", {11, 0, 0}, 2);
  ItemData* c = MakeItem(u"cup", {12, 0, 0}, 1);
  EXPECT_TRUE(carrier->TryAdd(a));
  EXPECT_FALSE(carrier->TryAdd(a)) << "the same item twice, though it fits";
  EXPECT_TRUE(carrier->TryAdd(b));
  EXPECT_TRUE(carrier->IsFull());
  EXPECT_FALSE(carrier->Fits(c));
  EXPECT_FALSE(carrier->TryAdd(c));
  EXPECT_EQ(carrier->get_SlotTotal(), 4);
  EXPECT_EQ(carrier->get_LastItem(), b);
  Run(Frames(0.8f));
  const char16_t* expected[] = {u"axe", u"axe", u"map", u"map"};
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
  const Row rows[] = {{u"", u"radio", 0.6f}, {u"more", u"more", 1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.continuation));
    carrier->ClearSlots();
    carrier->set_ContinuationSprite(row.continuation);
    carrier->RefreshHud();
    ASSERT_TRUE(carrier->TryAdd(MakeItem(u"radio", {10, 0, 0}, 3)));
    Run(Frames(0.8f));
    EXPECT_EQ(carrier->get_SlotSprite(0), u"radio");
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
  EXPECT_EQ(carrier->GetSlotEvent(4), nullptr);
  EXPECT_EQ(carrier->GetSlotEvent(-1), nullptr);
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"rifle", {10, 0, 0}, 3)));
  const int t0 = engine::Time::frameCount();
  ASSERT_TRUE(carrier->TryAdd(MakeItem(u"cup", {11, 0, 0}, 1)));
  EXPECT_EQ(slotEvents, 1) << "raised at once";
  EXPECT_EQ(slotEventFrame, t0);
  // Frame times are sums of 1/60 s: a wait may end one frame either side of its mark.
  Run(Frames(0.75f) - 2);
  EXPECT_EQ(carrier->get_SlotSprite(3), u"");
  EXPECT_EQ(full, 0);
  Run(3);
  EXPECT_EQ(carrier->get_SlotSprite(3), u"cup") << "0.75 s after the event";
  Run(Frames(0.75f));
  EXPECT_EQ(full, 1);
  EXPECT_NEAR(fullFrame - t0, Frames(1.5f), 1);
  EXPECT_TRUE(carrier->get_FullNotified());
  carrier->ClearSlots();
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
  EXPECT_EQ(registry->ToArray(), (std::vector<ItemData*>{a, b}));
  EXPECT_EQ(carrier->get_SlotTotal(), 3) << "the hands are kept";
  EXPECT_EQ(carrier->get_CarriedItems().size(), 2u);
  carrier->DeliverAll(true);
  EXPECT_EQ(registry->get_Count(), 4);
  EXPECT_TRUE(carrier->IsEmpty());
  Run(Frames(0.8f));
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(carrier->get_SlotSprite(slot), u"empty");

  carrier->TryAdd(a);
  engine::Object::DestroyImmediate(registry->gameObject());
  carrier->DeliverAll(true);
  EXPECT_EQ(carrier->get_SlotTotal(), 2) << "no registry: nothing delivered, nothing changed";
}

}  // namespace
