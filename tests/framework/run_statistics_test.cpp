/*
 * Fills a statistics record, sends it through an in-memory binary stream and compares what comes
 * back, which pins down the field order, the size checks and the clearing. One helper supplies the
 * filled record to the tests on resetting, writing and reading. Survivors stay out of the written
 * block and reading leaves the present ones alone, while marked names are stored and appended. The
 * counters are tried separately at both ends of int.
 */
#include "framework/run_statistics.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/binary_stream.h"

namespace {

// The numbers all differ, so two fields swapped in the block show up. 1.25 and 0.5 are exact in
// binary, which lets the tests compare floats for equality, and the empty second text covers a
// text of length zero.
RunStatistics Filled() {
  RunStatistics stats;
  stats.Init(true, false, true, true, 4, -7);
  stats.AddSupplyBRationed(1.25f);
  stats.AddSupplyARationed(0.5f);
  stats.set_Day(12);
  stats.AddExpeditions(3);
  stats.AddReturns(2);
  stats.AddAcceptedQuestions(5);
  stats.AddDeclinedQuestions(1);
  stats.AddActionCount(9);
  stats.set_EndText1(u"first");
  stats.set_EndText2(u"");
  stats.AddMarkedName(u"Ted");
  stats.AddMarkedName(u"Timmy");
  stats.AddSurvivor(u"Dolores");
  return stats;
}

TEST(RunStatistics, InitPutsTheFourthFlagInTheFourthFlag) {
  RunStatistics stats;
  stats.Init(true, false, true, false, 3, 7);
  EXPECT_TRUE(stats.get_EndFlag1());
  EXPECT_FALSE(stats.get_EndFlag2());
  EXPECT_TRUE(stats.get_EndFlag3());
  EXPECT_FALSE(stats.get_EndFlag4());
  EXPECT_EQ(stats.get_EndKind(), 3);
  EXPECT_EQ(stats.get_EndValue(), 7);
}

TEST(RunStatistics, NamesAreListedOnce) {
  RunStatistics stats;
  stats.AddSurvivor(u"Ted");
  stats.AddSurvivor(u"Ted");
  stats.AddMarkedName(u"Ted");
  stats.AddMarkedName(u"Ted");
  EXPECT_EQ(stats.get_Survivors().size(), 1u);
  EXPECT_EQ(stats.get_MarkedNames().size(), 1u);
  EXPECT_TRUE(stats.IsSurvivor(u"Ted"));
  EXPECT_FALSE(stats.IsSurvivor(u"Timmy"));
}

TEST(RunStatistics, ResetClearsEverythingToEmptyTexts) {
  RunStatistics stats = Filled();
  stats.Reset();
  EXPECT_TRUE(stats.get_Survivors().empty());
  EXPECT_TRUE(stats.get_MarkedNames().empty());
  EXPECT_EQ(stats.get_EndText1(), u"");
  EXPECT_EQ(stats.get_EndText2(), u"");
  // Filled sets these seven to 3, 2, 5, 1, 9, -7 and 4, a sum of 17; any single one left uncleared
  // would move the sum away from 0.
  EXPECT_EQ(stats.get_Expeditions() + stats.get_Returns() + stats.get_AcceptedQuestions() +
                stats.get_DeclinedQuestions() + stats.get_ActionCount() + stats.get_EndValue() + stats.get_EndKind(),
            0);
  EXPECT_EQ(stats.get_SupplyARationed(), 0.0f);
  EXPECT_FALSE(stats.get_EndFlag1() || stats.get_EndFlag2() || stats.get_EndFlag3() || stats.get_EndFlag4());
}

TEST(RunStatistics, BlockWritesItsValuesInTheFixedOrder) {
  engine::BinaryWriter writer;
  Filled().Write(writer);
  engine::BinaryReader reader(writer.data());
  EXPECT_TRUE(*reader.ReadBool());
  EXPECT_FALSE(*reader.ReadBool());
  EXPECT_TRUE(*reader.ReadBool());
  EXPECT_EQ(*reader.ReadInt32(), 4);  // kind sits between the third and fourth flags
  EXPECT_TRUE(*reader.ReadBool());
  EXPECT_EQ(*reader.ReadInt32(), -7);
  EXPECT_EQ(*reader.ReadFloat(), 1.25f);  // supply B before supply A
  EXPECT_EQ(*reader.ReadFloat(), 0.5f);
  // In order: day, expeditions, returns, accepted questions, declined questions, actions.
  for (int expected : {12, 3, 2, 5, 1, 9}) EXPECT_EQ(*reader.ReadInt32(), expected);
  EXPECT_EQ(*reader.ReadText(100), u"first");
  EXPECT_EQ(*reader.ReadText(100), u"");
  EXPECT_EQ(*reader.ReadInt32(), 2);
  EXPECT_EQ(*reader.ReadText(100), u"Ted");
  EXPECT_EQ(*reader.ReadText(100), u"Timmy");
  // Filled also added the survivor Dolores; the stream ending here shows that survivors are not
  // written.
  EXPECT_TRUE(reader.AtEnd());
}

TEST(RunStatistics, ReadRestoresAllButSurvivorsAndAppendsMarkedNames) {
  engine::BinaryWriter writer;
  const RunStatistics original = Filled();
  original.Write(writer);

  RunStatistics loaded;
  // Both lists are seeded before the read, so appending can be told from replacing.
  loaded.AddMarkedName(u"Kept");
  loaded.AddSurvivor(u"Mary Jane");
  engine::BinaryReader reader(writer.data());
  ASSERT_TRUE(loaded.Read(reader));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(loaded.get_EndKind(), 4);
  EXPECT_TRUE(loaded.get_EndFlag4());
  EXPECT_EQ(loaded.get_Day(), 12);
  EXPECT_EQ(loaded.get_ActionCount(), 9);
  EXPECT_EQ(loaded.get_SupplyBRationed(), 1.25f);
  EXPECT_EQ(loaded.get_EndText1(), u"first");
  EXPECT_EQ(loaded.get_MarkedNames(), (std::vector<std::u16string>{u"Kept", u"Ted", u"Timmy"}));
  EXPECT_EQ(loaded.get_Survivors(), (std::vector<std::u16string>{u"Mary Jane"}));
}

TEST(RunStatistics, ABlockThatDoesNotFitChangesNothing) {
  engine::BinaryWriter writer;
  Filled().Write(writer);
  const auto& bytes = writer.data();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    RunStatistics loaded;
    // 77 differs from the stored 12, so a day assigned before the block proved too short would
    // show.
    loaded.set_Day(77);
    engine::BinaryReader reader(std::span<const std::uint8_t>(bytes.data(), cut));
    EXPECT_FALSE(loaded.Read(reader));
    EXPECT_EQ(loaded.get_Day(), 77);
    EXPECT_TRUE(loaded.get_MarkedNames().empty());
  }
}

TEST(RunStatistics, AMarkedNameCountBeyondTheBoundIsRejected) {
  engine::BinaryWriter writer;
  // A default record has no marked names, so nothing follows their count and it can be overwritten
  // in place.
  RunStatistics().Write(writer);
  auto bytes = writer.Take();
  // The count is the last int: tag byte then four little-endian bytes.
  const std::size_t at = bytes.size() - 4;
  const std::uint32_t huge = RunStatistics::kMaxMarkedNames + 1;
  // Shifting by 8 * i stores the lowest byte first: 0x00000201 would become 01 02 00 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(huge >> (8 * i));
  RunStatistics loaded;
  engine::BinaryReader reader(bytes);
  EXPECT_FALSE(loaded.Read(reader));
}

}  // namespace

// Loaded counters may sit at an int's end and an event's amount may be any int.
TEST(RunStatistics, CountersAreHeldAtAnIntsEnds) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int start;
    int add;
    int expected;
  };
  // Operands of opposite sign cannot overflow, so max + min must give exactly -1. The row 1 + min
  // matters because negating min does not fit in an int.
  for (const Case& c : {Case{kMax, 1, kMax}, Case{kMax - 1, 5, kMax}, Case{kMin, -1, kMin}, Case{1, kMin, kMin + 1},
                        Case{kMax, kMin, -1}, Case{3, 4, 7}}) {
    RunStatistics stats;
    stats.set_ActionCount(c.start);
    stats.AddActionCount(c.add);
    EXPECT_EQ(stats.get_ActionCount(), c.expected) << c.start << " + " << c.add;
  }
  RunStatistics loaded;
  loaded.set_Day(kMax);
  loaded.AddDay(1);
  // The first add goes from 0 to the maximum, and the second has to stay there.
  loaded.AddExpeditions(kMax);
  loaded.AddExpeditions(kMax);
  EXPECT_EQ(loaded.get_Day(), kMax);
  EXPECT_EQ(loaded.get_Expeditions(), kMax);
}
