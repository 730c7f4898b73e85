#pragma once
// One authored test of the running shelter session. Event assets decide their
// availability with lists of these; every event action carries its own list.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class EventAsset;
class SessionManager;

enum class EventConditionKind : std::int32_t {
  None = 0,
  Always = 1,
  EventOutcomePositive,
  EventOutcomeNotPositive,
  EventInHistory,
  StockBEquals,
  StockAEquals,
  StockBAbove,
  StockBBelow,
  StockAAbove,
  StockABelow,
  Dead,
  LowA,
  LowB,
  PastDayLimit,
  LowD,
  Afflicted,
  StatCBelowHalfway,
  Away,
  HasBeenAway,
  JoinedAlive,
  HasItemOrCarried,
  ItemUsed,
  ControlVisible,
  ControlNotVisible,
  TextEquals,
  CountdownActive,
  FinaleA,
  FinaleB,
  HasAwayMember,
  CriticalHalfway,
  Locked,
  CheckCountAbove,
  CheckCountBelow,
  ActiveCountAbove,
  ActiveCountBelow,
  Active,
  DayBelow,
  DayAbove,
  SessionFlagSet,
  ItemCountAbove,
  ItemCountBelow,
  AnySlotActive,
  CallerFlag,
  EventScheduled,
  DifficultyEasy,
  DifficultyNormal,
  DifficultyHard,
  AwayMemberCarries,
  Inactive,
  CountdownOver,
  CounterPositive,
  StatCCritical,
  CriticalNearLimit,
  YesCountAbove,
  NoCountAbove,
  HasItem,
  HasEventItems,
  InSecondList,
  IsReturnedMember,
  SetupSoundQueued,
  SequenceSoundQueued,
};

inline constexpr int kLastConditionKind = 61;

// Enumerator name of a kind ("Dead"), or the number as text outside the table.
std::u16string ConditionKindName(EventConditionKind kind);

class EventCondition {
 public:
  bool Evaluate(const EventAsset* context, std::u16string_view text, bool flag) const;
  void CopyFrom(const EventCondition* other);
  std::u16string Describe() const;

  EventConditionKind get_Kind() const { return kind_; }
  void set_Kind(EventConditionKind v) { kind_ = v; }
  bool get_Required() const { return required_; }
  void set_Required(bool v) { required_ = v; }
  const std::u16string& get_Subject() const { return subject_; }
  void set_Subject(std::u16string_view v) { subject_ = std::u16string(v); }
  bool get_Negate() const { return negate_; }
  void set_Negate(bool v) { negate_ = v; }
  int get_Operand() const { return operand_; }
  void set_Operand(int v) { operand_ = v; }
  int get_Chance() const { return chance_; }
  void set_Chance(int v) { chance_ = v; }

  static SessionManager* get_Session();

  // Authored form: {"required", "subject", "kind", "negate", "operand", "chance"}; a
  // missing key keeps its default.
  void ReadJson(const nlohmann::json& json);

 private:
  bool Test(const EventAsset* context, std::u16string_view text, bool flag) const;

  bool required_ = true;
  std::u16string subject_;
  EventConditionKind kind_ = EventConditionKind::None;
  bool negate_ = false;
  int operand_ = 0;
  int chance_ = 100;
};
