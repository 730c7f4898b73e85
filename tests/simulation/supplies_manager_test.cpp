#include "simulation/supplies_manager.h"

#include <gtest/gtest.h>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class SuppliesManagerTest : public ShelterFixture {
 protected:
  // Display objects of stock A: five single units, an overflow and a partial object.
  void SetUpDisplay() {
    SuppliesManager::Objects singles;
    for (int i = 0; i < 5; ++i) singles.emplace_back(Hidden("soup_" + std::to_string(i)));
    supplies().set_DisplayObjectsA(singles);
    supplies().set_OverflowObjectA(overflow_ = Hidden("soup_overflow"));
    supplies().set_PartialObjectA(partial_ = Hidden("soup_partial"));
    SuppliesManager::Objects waters;
    for (int i = 0; i < 3; ++i) waters.emplace_back(Hidden("water_" + std::to_string(i)));
    supplies().set_DisplayObjectsB(waters);
  }
  static engine::GameObject* Hidden(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetActive(false);
    return o;
  }
  int ActiveCount(const SuppliesManager::Objects& list) {
    int n = 0;
    for (const auto& o : list) n += o.get() != nullptr && o->activeSelf() ? 1 : 0;
    return n;
  }
  engine::GameObject* overflow_ = nullptr;
  engine::GameObject* partial_ = nullptr;
};

TEST_F(SuppliesManagerTest, BookingIsRefusedBeyondTheStock) {
  supplies().set_StockA(0.5f);
  supplies().set_StockB(0.25f);
  EXPECT_TRUE(supplies().PlanRations(1, true));
  EXPECT_FALSE(supplies().PlanRations(1, true)) << "stock B is exactly covered already";
  EXPECT_FLOAT_EQ(supplies().GetStockBAfterRations(), 0.0f);
  EXPECT_FLOAT_EQ(supplies().PlanRation(1, true, true), 0.25f) << "stock A still has a ration";
  EXPECT_FLOAT_EQ(supplies().PlanRation(1, true, true), 0.0f);
  EXPECT_TRUE(supplies().PlanRations(1, false)) << "taking a ration back";
  EXPECT_FLOAT_EQ(supplies().get_PlannedA(), 0.25f);
  EXPECT_FLOAT_EQ(supplies().get_PlannedB(), 0.0f);
  EXPECT_FALSE(supplies().PlanAmounts(0.5f, 0.0f));
  EXPECT_FLOAT_EQ(supplies().get_PlannedA(), 0.25f) << "a refused booking changes nothing";
}

TEST_F(SuppliesManagerTest, ConsumeIsExactAndAllOrNothing) {
  struct Row {
    float stock;
    float take;
    bool ok;
    float after;
  } rows[] = {{0.25f, 0.25f, true, 0.0f}, {0.2f, 0.25f, false, 0.2f}, {3.0f, 1.5f, true, 1.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stock);
    supplies().set_StockA(row.stock);
    EXPECT_EQ(supplies().Consume(row.take, 0.0f), row.ok);
    EXPECT_FLOAT_EQ(supplies().get_StockA(), row.after);
  }
  supplies().AddSupplies(0, 3);
  EXPECT_FLOAT_EQ(supplies().get_StockB(), 3.0f);
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 1.5f);
  supplies().AddSupplies(-2, 0);
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 1.5f) << "negative amounts add nothing";
}

TEST_F(SuppliesManagerTest, DayEndConsumesTheBookingAndHealsThePendingCharacter) {
  CharacterStats& c = AddMember(u"patient");
  c.SetAfflicted(true);
  c.set_StatA(20);
  supplies().set_StockA(2.0f);
  supplies().set_StockB(1.0f);
  ASSERT_TRUE(supplies().PlanRations(2, true));
  supplies().set_PendingCharacter(&c);
  EXPECT_TRUE(supplies().EndDay());
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 1.5f);
  EXPECT_FLOAT_EQ(supplies().get_StockB(), 0.5f);
  EXPECT_FLOAT_EQ(supplies().get_ConsumedA(), 0.5f);
  EXPECT_FLOAT_EQ(supplies().get_PlannedA(), 0.0f);
  EXPECT_FALSE(c.get_IsAfflicted());
  EXPECT_EQ(c.get_StatA(), 100);
  EXPECT_EQ(supplies().get_PendingCharacter(), nullptr);
}

TEST_F(SuppliesManagerTest, DisplayShowsOneObjectPerWholeUnit) {
  SetUpDisplay();
  struct Row {
    const char* name;
    float stock;
    bool overflow;
    int singles;
    bool partial;
  } rows[] = {
      {"2.75 with overflow", 2.75f, true, 1, true},
      {"2.0 exactly", 2.0f, false, 2, false},
      {"5 shows four and the overflow", 5.0f, true, 4, false},
      {"down to 2 in one step", 2.0f, false, 2, false},
      {"empty", 0.0f, false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    supplies().set_StockA(row.stock);
    supplies().RefreshDisplayA();
    EXPECT_EQ(overflow_->activeSelf(), row.overflow);
    EXPECT_EQ(static_cast<int>(supplies().get_ShownA().size()), row.singles);
    EXPECT_EQ(ActiveCount(supplies().get_ShownA()), row.singles);
    EXPECT_EQ(partial_->activeSelf(), row.partial);
  }
  supplies().set_StockB(0.5f);
  supplies().RefreshDisplayB();
  EXPECT_TRUE(supplies().get_ShownB().empty()) << "half a unit shows no object";
}

TEST_F(SuppliesManagerTest, SaveBlockOrderAndRoundTrip) {
  SetUpDisplay();
  supplies().set_StockA(3.0f);
  supplies().set_StockB(2.0f);
  supplies().RefreshDisplayA();
  supplies().RefreshDisplayB();
  ASSERT_TRUE(supplies().PlanRations(4, true));
  supplies().EndDay();
  engine::BinaryWriter writer;
  supplies().Save(writer);

  engine::BinaryReader reader(writer.data());
  EXPECT_FLOAT_EQ(*reader.ReadFloat(), 2.0f);
  EXPECT_FLOAT_EQ(*reader.ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(*reader.ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ(*reader.ReadFloat(), 1.0f);
  ASSERT_EQ(*reader.ReadInt32(), 2);
  EXPECT_EQ(reader.ReadText(64)->substr(0, 5), u"soup_");
  EXPECT_EQ(reader.ReadText(64)->substr(0, 5), u"soup_");
  ASSERT_EQ(*reader.ReadInt32(), 1);
  EXPECT_EQ(reader.ReadText(64)->substr(0, 6), u"water_");
  EXPECT_TRUE(reader.AtEnd());

  SuppliesManager loaded;
  engine::BinaryReader again(writer.data());
  ASSERT_TRUE(loaded.Load(again));
  EXPECT_FLOAT_EQ(loaded.get_StockA(), 2.0f);
  EXPECT_FLOAT_EQ(loaded.get_ConsumedB(), 1.0f);
  EXPECT_EQ(loaded.get_ShownA().size(), 2u) << "shown objects are found again by name";

  std::vector<std::uint8_t> cut(writer.data().begin(), writer.data().end() - 3);
  engine::BinaryReader shortReader(cut);
  SuppliesManager untouched;
  EXPECT_FALSE(untouched.Load(shortReader));
  EXPECT_FLOAT_EQ(untouched.get_StockA(), 0.0f);
}

}  // namespace
}  // namespace shelter_test
