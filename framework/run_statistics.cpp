/*
 * Collects one run's figures in memory and passes them through the save file as a plain sequence
 * of values without keys. Write and Read therefore depend on each other: a field added, removed or
 * moved in one must change the same way in the other, and existing saves follow the old order.
 * Init records how the run ended, while Reset returns the whole record to its starting state,
 * lists included.
 */
#include "framework/run_statistics.h"

#include <algorithm>

#include "engine/binary_stream.h"
#include "framework/save_file.h"

void RunStatistics::Init(bool flag1, bool flag2, bool flag3, bool flag4, int kind, int value) {
  endFlag1_ = flag1;
  endFlag2_ = flag2;
  endFlag3_ = flag3;
  endFlag4_ = flag4;
  // The enum has a fixed 32-bit underlying type, so a kind outside 1 to 6 is still a valid value
  // and is stored as given.
  endKind_ = static_cast<RunEndKind>(kind);
  endValue_ = value;
}

void RunStatistics::Reset() {
  survivors_.clear();
  markedNames_.clear();
  endFlag1_ = endFlag2_ = endFlag3_ = endFlag4_ = false;
  endKind_ = RunEndKind{};
  endValue_ = 0;
  supplyBRationed_ = supplyARationed_ = 0.0f;
  day_ = expeditions_ = returns_ = acceptedQuestions_ = declinedQuestions_ = actionCount_ = 0;
  endText1_.clear();
  endText2_.clear();
}

// A name already listed is ignored, so repeated calls with the same name leave one entry.
void RunStatistics::AddSurvivor(std::u16string_view name) {
  if (!IsSurvivor(name)) survivors_.emplace_back(name);
}

void RunStatistics::AddMarkedName(std::u16string_view name) {
  if (std::find(markedNames_.begin(), markedNames_.end(), name) == markedNames_.end()) markedNames_.emplace_back(name);
}

bool RunStatistics::IsSurvivor(std::u16string_view name) const {
  return std::find(survivors_.begin(), survivors_.end(), name) != survivors_.end();
}

void RunStatistics::Write(engine::BinaryWriter& writer) const {
  writer.WriteBool(endFlag1_);
  writer.WriteBool(endFlag2_);
  writer.WriteBool(endFlag3_);
  // The kind goes out before the fourth flag, unlike the argument order of Init; Read follows this
  // same sequence.
  writer.WriteInt32(static_cast<std::int32_t>(endKind_));
  writer.WriteBool(endFlag4_);
  writer.WriteInt32(endValue_);
  writer.WriteFloat(supplyBRationed_);
  writer.WriteFloat(supplyARationed_);
  writer.WriteInt32(day_);
  writer.WriteInt32(expeditions_);
  writer.WriteInt32(returns_);
  writer.WriteInt32(acceptedQuestions_);
  writer.WriteInt32(declinedQuestions_);
  writer.WriteInt32(actionCount_);
  writer.WriteText(endText1_);
  writer.WriteText(endText2_);
  SaveFile::WriteTextList(writer, markedNames_);
}

bool RunStatistics::Read(engine::BinaryReader& reader) {
  // Staged in a copy so a block that does not fit leaves this record as it was.
  RunStatistics staged = *this;
  // A value that cannot be read becomes a default and reading carries on; the block is accepted or
  // refused once, at the check after the name list.
  staged.endFlag1_ = reader.ReadBool().value_or(false);
  staged.endFlag2_ = reader.ReadBool().value_or(false);
  staged.endFlag3_ = reader.ReadBool().value_or(false);
  staged.endKind_ = static_cast<RunEndKind>(reader.ReadInt32().value_or(0));
  staged.endFlag4_ = reader.ReadBool().value_or(false);
  staged.endValue_ = reader.ReadInt32().value_or(0);
  staged.supplyBRationed_ = reader.ReadFloat().value_or(0.0f);
  staged.supplyARationed_ = reader.ReadFloat().value_or(0.0f);
  staged.day_ = reader.ReadInt32().value_or(0);
  staged.expeditions_ = reader.ReadInt32().value_or(0);
  staged.returns_ = reader.ReadInt32().value_or(0);
  staged.acceptedQuestions_ = reader.ReadInt32().value_or(0);
  staged.declinedQuestions_ = reader.ReadInt32().value_or(0);
  staged.actionCount_ = reader.ReadInt32().value_or(0);
  staged.endText1_ = reader.ReadText(kMaxTextUnits).value_or(u"");
  staged.endText2_ = reader.ReadText(kMaxTextUnits).value_or(u"");
  std::vector<std::u16string> names;
  if (!SaveFile::ReadTextList(reader, names, static_cast<std::int32_t>(kMaxMarkedNames)) || reader.failed()) {
    return false;
  }
  // These names skip the duplicate check of AddMarkedName: a record holding 2 names that reads 3
  // ends with 5. Survivors are not in the block, so the copy carries over those already held.
  for (const auto& name : names) staged.markedNames_.push_back(name);
  *this = std::move(staged);
  return true;
}
