/*
 * Exercises the bookkeeping of two stocks, A and B: booking rations, consuming the booking when a
 * day ends, showing scene objects for the units held, and saving and loading. Most tests set a
 * stock on the fixture's manager, call one operation and read the result back. The display tests
 * first register hidden objects, so whatever is active afterwards was shown by the manager.
 * Loading goes into fresh local managers, whose stocks start at zero, so a value left over from
 * the fixture cannot pass for a loaded one. Display objects are picked at random, so the tests
 * check counts and name prefixes, or fix the seed where the exact objects matter.
 */
#include "simulation/supplies_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class SuppliesManagerTest : public ShelterFixture {
 protected:
  // Display objects of stock A: five single units, an overflow and a partial object.
  void SetUpDisplay() {
    // Stock B gets no overflow or partial object here, only three singles. The name prefixes
    // matter: the save test reads them back to tell which stock a saved name belongs to.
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
  // The null check comes first because an entry may refer to no object, and such an entry counts
  // as not active.
  int ActiveCount(const SuppliesManager::Objects& list) {
    int n = 0;
    for (const auto& o : list) n += o.get() != nullptr && o->activeSelf() ? 1 : 0;
    return n;
  }
  // Both stay null until SetUpDisplay has run, so a test that reads them must call it first.
  engine::GameObject* overflow_ = nullptr;
  engine::GameObject* partial_ = nullptr;
};

TEST_F(SuppliesManagerTest, BookingIsRefusedBeyondTheStock) {
  // One ration is 0.25 of a stock. The first booking uses up B (0.25 of 0.25) but only half of A,
  // so a second booking of both must fail as a whole, while one of A alone still succeeds and
  // returns the amount booked. A is then fully booked at 0.5, and a further try returns 0.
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
  // 0.25 of A is still booked, so 0.5 more would make 0.75 against a stock of 0.5.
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
  // Each row sets stock A afresh. The middle row asks for 0.25 of 0.2 and must leave 0.2 rather
  // than take what is there. The last row leaves 1.5, which the checks after the loop build on.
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
  // Two rations book 0.5 of each stock, so the day's end leaves 2.0 - 0.5 = 1.5 of A and 1.0 - 0.5
  // = 0.5 of B. It also clears the booking and the pending character, so neither carries over into
  // the next day.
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
  // The rows share one manager, so each starts from the objects the row before left shown; their
  // order is part of the test. Above two units the overflow object stands for one of them: 2.75
  // leaves 1.75, which is one single plus the partial object, and 5.0 leaves four singles.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    supplies().set_StockA(row.stock);
    supplies().RefreshDisplayA();
    EXPECT_EQ(overflow_->activeSelf(), row.overflow);
    // The list and the objects' own active flags are checked separately, since an object could be
    // dropped from the list and yet stay visible.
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
  // Four rations take 1.0 from each stock, leaving 2.0 of A and 1.0 of B. B showed two objects
  // before, so the single water name read below also proves that EndDay refreshes the display.
  ASSERT_TRUE(supplies().PlanRations(4, true));
  supplies().EndDay();
  engine::BinaryWriter writer;
  supplies().Save(writer);

  // The block holds stock A, stock B, the two consumed amounts, then for each stock a count
  // followed by that many object names. Reading it field by field pins this order, which a round
  // trip alone would not notice if Save and Load changed together.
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

  // Dropping three bytes cuts into the last name, after both stocks have been read whole. Stock A
  // must still be 0, so Load may take values over only once the entire block has been read.
  std::vector<std::uint8_t> cut(writer.data().begin(), writer.data().end() - 3);
  engine::BinaryReader shortReader(cut);
  SuppliesManager untouched;
  EXPECT_FALSE(untouched.Load(shortReader));
  EXPECT_FLOAT_EQ(untouched.get_StockA(), 0.0f);
}

// Checksums prove a save whole, not sensible: a stock the game cannot hold must not load,
// and nothing of the block may be taken over.
TEST_F(SuppliesManagerTest, ASavedStockOutsideTheBoundIsRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  // NaN needs its own row because it compares false with everything, so a plain "greater than the
  // bound" check would let it through. The row just above the bound works only while a float can
  // tell kMaxStock + 1 from kMaxStock, that is, below 2^24.
  struct Row {
    const char* name;
    float value;
    bool loads;
  } rows[] = {
      {"infinite", inf, false},
      {"minus infinite", -inf, false},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
      {"three billion", 3e9f, false},
      {"2^31", 2147483648.0f, false},
      {"just above the bound", SuppliesManager::kMaxStock + 1.0f, false},
      {"negative", -0.25f, false},
      {"the bound itself", SuppliesManager::kMaxStock, true},
      {"empty", 0.0f, true},
  };
  for (const Row& row : rows) {
    // The bad value goes into one stock at a time with a valid 1.0 in the other, so a check
    // missing for either stock shows.
    for (int which = 0; which < 2; ++which) {
      SCOPED_TRACE(testing::Message() << row.name << (which == 0 ? " in stock A" : " in stock B"));
      engine::BinaryWriter writer;
      writer.WriteFloat(which == 0 ? row.value : 1.0f);
      writer.WriteFloat(which == 1 ? row.value : 1.0f);
      writer.WriteFloat(0.0f);
      writer.WriteFloat(0.0f);
      writer.WriteInt32(0);
      writer.WriteInt32(0);
      SuppliesManager loaded;
      engine::BinaryReader reader(writer.data());
      EXPECT_EQ(loaded.Load(reader), row.loads);
      EXPECT_FLOAT_EQ(which == 0 ? loaded.get_StockA() : loaded.get_StockB(), row.loads ? row.value : 0.0f);
    }
  }
}

TEST_F(SuppliesManagerTest, AddingStopsAtTheBound) {
  SetUpDisplay();
  supplies().set_StockA(2.0f);
  // No refresh is called here, so the five objects shown next prove that AddSupplies refreshes by
  // itself. The bound is compared with EXPECT_EQ because the stock must land on it exactly.
  supplies().AddSupplies(2000000000, 0);
  EXPECT_EQ(supplies().get_StockA(), SuppliesManager::kMaxStock);
  EXPECT_EQ(supplies().get_ShownA().size(), 5u) << "every display object shows";
  supplies().AddSupplies(7, 2000000000);
  EXPECT_EQ(supplies().get_StockA(), SuppliesManager::kMaxStock);
  EXPECT_EQ(supplies().get_StockB(), SuppliesManager::kMaxStock);
  supplies().AddSupplies(0, 2000000000);
  EXPECT_EQ(supplies().get_StockB(), SuppliesManager::kMaxStock);
}

// The refresh as the game defines it: one pick and one show per started unit, every
// pick drawing when it has no preferred object. The quick refresh must draw exactly the
// same numbers and end with the same objects shown.
void ReferenceRefresh(float x, const SuppliesManager::Objects& display, SuppliesManager::Objects& shown) {
  // An object already shown at position i is preferred, so only new positions draw a random
  // number. For x = 3.5 the loop runs four times, once per started unit, and the trimming below
  // then drops the fourth again; its draw still counts.
  for (int i = 0; static_cast<float>(i) < x; ++i) {
    engine::GameObject* preferred =
        i < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(i)].get() : nullptr;
    engine::GameObject* object = SuppliesManager::PickDisplayObject(display, shown, preferred);
    SuppliesManager::SetDisplayObjectShown(display, shown, true, object, true);
  }
  // A negative float must not be converted to an unsigned size, hence the test for x > 0. Trimming
  // works from the back, so the objects shown longest stay.
  const std::size_t keep = x > 0.0f ? static_cast<std::size_t>(x) : 0;
  while (shown.size() > keep) SuppliesManager::SetDisplayObjectShown(display, shown, false, shown.back().get(), true);
}

TEST_F(SuppliesManagerTest, ALargeStockDrawsAsTheUnitLoopDoes) {
  SuppliesManager::Objects waters;
  for (int i = 0; i < 4; ++i) waters.emplace_back(Hidden("water_" + std::to_string(i)));
  // A destroyed display object is passed over by every pick.
  engine::GameObject* gone = Hidden("water_gone");
  waters.emplace(waters.begin() + 2, gone);
  engine::Object::DestroyImmediate(gone);
  supplies().set_DisplayObjectsB(waters);
  // Only four objects are alive, so from 9.0 on there are more units than objects to pick. The
  // final 2.0 covers shrinking from a full display.
  for (float stock : {3.0f, 4.0f, 4.5f, 9.0f, 250.25f, 2000.0f, 2.0f}) {
    SCOPED_TRACE(stock);
    // A copy of the current list gives the reference the same starting point as the manager, whose
    // own list must not change before its refresh.
    SuppliesManager::Objects expectedShown = supplies().get_ShownB();
    engine::Random::InitState(77);
    // The overflow object stands for one unit above two (x drops by one).
    ReferenceRefresh(stock > 2.0f ? stock - 1.0f : stock, waters, expectedShown);
    // Comparing the generator's state after both runs from the same seed catches a single draw too
    // many or too few, even when the objects shown happen to agree.
    const engine::Random::State expected = engine::Random::state();
    engine::Random::InitState(77);
    supplies().set_StockB(stock);
    supplies().RefreshDisplayB();
    EXPECT_EQ(engine::Random::state(), expected);
    ASSERT_EQ(supplies().get_ShownB().size(), expectedShown.size());
    for (std::size_t i = 0; i < expectedShown.size(); ++i)
      EXPECT_EQ(supplies().get_ShownB()[i].get(), expectedShown[i].get());
  }
}

TEST_F(SuppliesManagerTest, AnUnboundedStockStillRefreshes) {
  SetUpDisplay();
  // Counting units one by one would never finish for infinity, and the other two values do not fit
  // a 32-bit int. The setter is used because Load refuses such stocks.
  for (float stock : {std::numeric_limits<float>::infinity(), 3e9f, 2147483648.0f}) {
    SCOPED_TRACE(stock);
    supplies().set_StockA(stock);
    supplies().RefreshDisplayA();
    EXPECT_EQ(supplies().get_ShownA().size(), 5u);
    EXPECT_TRUE(overflow_->activeSelf());
  }
}

}  // namespace
}  // namespace shelter_test
