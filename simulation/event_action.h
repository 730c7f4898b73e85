/*
 * Describes one authored effect of an event as plain data plus the two calls that run it.
 * EventAsset keeps these records in lists and, for each one, asks ConditionsMet first and calls
 * Execute only if that holds. After a successful Execute in an outcome or delayed list, it reads
 * the text, amount and resolved target back to write journal lines. Delayed actions also need
 * PrepareRoll beforehand, because the roll is the day count they are matched against.
 */
#pragma once
// One change that an event makes to the shelter session when it is resolved. The
// authored fields never change at run time: the keyword targets resolve into a
// per-execution target, so the next execution starts from the keyword again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ref.h"
#include "simulation/event_condition.h"

namespace engine {
class GameObject;
}
class CharacterStats;
class EventAsset;
class SessionManager;

// Values after ShowControl follow from position, so a kind inserted in the middle renumbers every
// later one. Add new kinds at the end.
enum class EventActionKind : std::int32_t {
  None = 0,
  ShowControl = 1,
  HideControl,
  AddStockA,
  TakeStockA,
  AddStockB,
  TakeStockB,
  UseItem,
  RemoveItem,
  SetLowB,
  SetLowD,
  Kill,
  SetLowA,
  SetAfflicted,
  SetPastDayLimit,
  SetCheckCount,
  SetLocked,
  AddStatB,
  AddStatA,
  AddStatC,
  AddStatD,
  StartCountdown,
  QueueSequenceSoundA,
  QueueSequenceSoundB,
  ChooseFinaleA,
  ChooseFinaleB,
  NoEffect,
  GainItem,
  SendAway,
  MarkItemUsed,
  ScheduleEvent,
  UnscheduleEvent,
  RestoreUsedItem,
  SetSessionFlag,
  LoseEverything,
  Revive,
  LoseRandomItems,
  UnlockAchievement,
  SetReportNumber,
  GainMissingItem,
  SetInactive,
  AddCounter,
  UseCounter,
  ResolveEventNow,
  ResetCritical,
  AddAchievementProgress,
  SetSessionInt,
  SetSessionText,
  SetSessionFloat,
  IncrementSessionInt,
  DecrementSessionInt,
  ReviveSecondList,
  KillSecondList,
  SetMemberTextA,
  SetEndText1,
  AddMarkedName,
  SetMemberTextB,
  SetSidePanelHidden,
  SetEndText2,
  QueueSetupSoundA,
  QueueSetupSoundB,
  SetHint,
  RecallMember,
};

// Equals RecallMember, the last enumerator: counting on from ShowControl = 1 gives 62. Raise it
// together with the enum.
inline constexpr int kLastActionKind = 62;

// Kinds that act without a target object or character.
bool IsNoTargetKind(EventActionKind kind);

class EventAction {
 public:
  EventAction() = default;
  EventAction(const EventAction& other) { CopyFrom(&other); }
  // Old conditions are dropped before CopyFrom runs. The self-check has to come first, since
  // clearing would otherwise empty the source as well. Declaring these copy operations removes the
  // implicit moves, so a growing vector of actions also goes through CopyFrom, and a new field
  // must be added there.
  EventAction& operator=(const EventAction& other) {
    if (this != &other) {
      conditions_.clear();
      CopyFrom(&other);
    }
    return *this;
  }

  // EventAsset passes earlierDone as true once a previous action of the same run has taken effect,
  // and counts this action only when the result is true.
  bool Execute(bool earlierDone, bool protectMembers);
  bool ConditionsMet(const EventAsset* context, std::u16string_view text, bool flag) const;
  void PrepareRoll();
  EventCondition& AddCondition();
  void RemoveLastCondition();
  void CopyFrom(const EventAction* other);
  void ShowText() const;

  const std::u16string& get_Target() const { return target_; }
  void set_Target(std::u16string_view v) { target_ = std::u16string(v); }
  EventActionKind get_Kind() const { return kind_; }
  void set_Kind(EventActionKind v) { kind_ = v; }
  int get_Amount() const { return amount_; }
  void set_Amount(int v) { amount_ = v; }
  const std::u16string& get_Value() const { return value_; }
  void set_Value(std::u16string_view v) { value_ = std::u16string(v); }
  int get_Chance() const { return chance_; }
  void set_Chance(int v) { chance_ = v; }
  bool get_Exclusive() const { return exclusive_; }
  void set_Exclusive(bool v) { exclusive_ = v; }
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string_view v) { text_ = std::u16string(v); }
  const std::u16string& get_NoteKey() const { return noteKey_; }
  void set_NoteKey(std::u16string_view v) { noteKey_ = std::u16string(v); }
  const std::u16string& get_FollowUpKey() const { return followUpKey_; }
  void set_FollowUpKey(std::u16string_view v) { followUpKey_ = std::u16string(v); }
  const std::vector<EventCondition>& get_Conditions() const { return conditions_; }
  bool get_AllowAway() const { return allowAway_; }
  void set_AllowAway(bool v) { allowAway_ = v; }
  int get_Roll() const { return roll_; }
  void set_Roll(int v) { roll_ = v; }
  int get_RollMin() const { return rollMin_; }
  int get_RollMax() const { return rollMax_; }
  // Stores the bounds as given, without ordering them, and leaves roll_ at its previous value.
  void set_RollRange(int min, int max) {
    rollMin_ = min;
    rollMax_ = max;
  }
  bool get_NoTarget() const { return noTarget_; }
  // The target the last execution resolved (a keyword becomes a character's name).
  const std::u16string& get_ResolvedTarget() const { return resolvedTarget_; }

  static SessionManager* get_Session();

  void ReadJson(const nlohmann::json& json);

 private:
  bool ApplyEffect(bool protectMembers, bool allMembers);
  bool ApplyToCharacter(CharacterStats& c, bool named, bool protectMembers);

  std::u16string target_;
  EventActionKind kind_ = EventActionKind::None;
  // Zero is shown as 1 in the journal's outcome lines.
  int amount_ = 0;
  std::u16string value_;
  int chance_ = 100;
  bool exclusive_ = false;
  std::u16string text_;
  // EventAsset's outcome code uses this key only when text_ is not empty and the event's priority
  // is above zero.
  std::u16string noteKey_;
  std::u16string followUpKey_;
  bool allowAway_ = false;
  std::vector<EventCondition> conditions_;
  bool noTarget_ = false;
  int rollMin_ = 0;
  int rollMax_ = 0;
  int roll_ = 0;
  // Working state of one execution.
  engine::Ref<engine::GameObject> targetObject_;
  std::u16string resolvedTarget_;
};
