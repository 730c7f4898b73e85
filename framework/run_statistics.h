#pragma once
// What happened during one run of the shelter game: running totals and counters, the
// end state recorded when the game ends, the survivors and the names events marked.
// Owned by the progress store and written into the save file (survivors excepted).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

// How a run ended; the end screen tells 1 to 6 apart.
enum class RunEndKind : std::int32_t {};

class RunStatistics {
 public:
  // Bound on marked names read back from a save: far above what events can mark.
  static constexpr std::uint32_t kMaxMarkedNames = 1024;
  static constexpr std::size_t kMaxTextUnits = 4096;

  RunStatistics() = default;

  // The end state, in the caller's order (the fourth flag is the fourth argument even
  // though the kind sits between the third and fourth flags in the saved order).
  void Init(bool flag1, bool flag2, bool flag3, bool flag4, int kind, int value);
  void Reset();

  void AddSurvivor(std::u16string_view name);
  void AddMarkedName(std::u16string_view name);
  bool IsSurvivor(std::u16string_view name) const;

  void AddSupplyBRationed(float amount) { supplyBRationed_ += amount; }
  void AddSupplyARationed(float amount) { supplyARationed_ += amount; }
  // A counter may come from a save at any int and an event's amount may be any int:
  // the sums are held at an int's ends instead of wrapping.
  void AddDay(int count) { day_ = engine::Mathf::AddHeld(day_, count); }
  void AddExpeditions(int count) { expeditions_ = engine::Mathf::AddHeld(expeditions_, count); }
  void AddReturns(int count) { returns_ = engine::Mathf::AddHeld(returns_, count); }
  void AddAcceptedQuestions(int count) { acceptedQuestions_ = engine::Mathf::AddHeld(acceptedQuestions_, count); }
  void AddDeclinedQuestions(int count) { declinedQuestions_ = engine::Mathf::AddHeld(declinedQuestions_, count); }
  void AddActionCount(int count) { actionCount_ = engine::Mathf::AddHeld(actionCount_, count); }

  bool get_EndFlag1() const { return endFlag1_; }
  bool get_EndFlag2() const { return endFlag2_; }
  bool get_EndFlag3() const { return endFlag3_; }
  bool get_EndFlag4() const { return endFlag4_; }
  int get_EndKind() const { return static_cast<int>(endKind_); }
  int get_EndValue() const { return endValue_; }
  const std::vector<std::u16string>& get_Survivors() const { return survivors_; }
  const std::vector<std::u16string>& get_MarkedNames() const { return markedNames_; }
  float get_SupplyBRationed() const { return supplyBRationed_; }
  void set_SupplyBRationed(float value) { supplyBRationed_ = value; }
  float get_SupplyARationed() const { return supplyARationed_; }
  void set_SupplyARationed(float value) { supplyARationed_ = value; }
  int get_Day() const { return day_; }
  void set_Day(int value) { day_ = value; }
  int get_Expeditions() const { return expeditions_; }
  void set_Expeditions(int value) { expeditions_ = value; }
  int get_Returns() const { return returns_; }
  void set_Returns(int value) { returns_ = value; }
  int get_AcceptedQuestions() const { return acceptedQuestions_; }
  void set_AcceptedQuestions(int value) { acceptedQuestions_ = value; }
  int get_DeclinedQuestions() const { return declinedQuestions_; }
  void set_DeclinedQuestions(int value) { declinedQuestions_ = value; }
  int get_ActionCount() const { return actionCount_; }
  void set_ActionCount(int value) { actionCount_ = value; }
  const std::u16string& get_EndText1() const { return endText1_; }
  void set_EndText1(std::u16string value) { endText1_ = std::move(value); }
  const std::u16string& get_EndText2() const { return endText2_; }
  void set_EndText2(std::u16string value) { endText2_ = std::move(value); }

  // The saved block: end flags 1-3, kind, flag 4, value, both totals, day, the six
  // counters, both texts, then the marked names.
  void Write(engine::BinaryWriter& writer) const;
  // Reads the block into this record only when the whole block reads; the marked names
  // are appended (the list is not emptied first). False leaves the record unchanged.
  bool Read(engine::BinaryReader& reader);

 private:
  std::vector<std::u16string> survivors_;
  std::vector<std::u16string> markedNames_;
  bool endFlag1_ = false;
  bool endFlag2_ = false;
  bool endFlag3_ = false;
  RunEndKind endKind_{};
  bool endFlag4_ = false;
  int endValue_ = 0;
  float supplyBRationed_ = 0.0f;
  float supplyARationed_ = 0.0f;
  int day_ = 0;
  int expeditions_ = 0;
  int returns_ = 0;
  int acceptedQuestions_ = 0;
  int declinedQuestions_ = 0;
  int actionCount_ = 0;
  std::u16string endText1_;
  std::u16string endText2_;
};
