#pragma once
// One event of the shelter phase: when it may happen, how it is shown and resolved,
// its texts, requested items, conditions, five action lists and setup commands. The
// authored lists never change at run time; each preparation rebuilds working copies
// (intro lines, requests and the positive outcome, to which trade offers add), and the
// event manager works on its own copy of every loaded asset.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources.h"
#include "simulation/event_action.h"
#include "simulation/event_condition.h"
#include "simulation/event_setup_command.h"

class SessionManager;

class EventAsset : public engine::ScriptableObject {
 public:
  EventAsset();
  EventAsset(const EventAsset& other);

  // [SECTION] availability
  bool IsAvailable(const EventAsset* context, std::u16string_view text, int day) const;
  bool IsInDayWindow(int day) const;
  bool IsExpired(int day) const;
  bool get_Repeats() const { return repeatDays_ > 0; }
  void SetNextDay(int day) { nextDay_ = day + repeatDays_; }

  // [SECTION] preparation
  void ResetWorkLists();
  void Prepare();
  void RecountItems();

  // [SECTION] item table (requested id -> count, in order of first appearance)
  int get_ItemCount() const { return static_cast<int>(itemTable_.size()); }
  const std::u16string* GetItem(int i) const;
  int GetRequestedCount(std::u16string_view name) const;
  void AddRequestedItem(const ItemData* item);
  void AddRequestedId(std::u16string_view id);

  // [SECTION] texts and tags
  std::u16string PickText(bool localize);
  std::u16string PickOutcomeKey(bool positive) const;
  std::u16string PickCaption() const;
  // The name of the journal entry panel the event's page shows: one of its entry names
  // at random, empty when it has none.
  std::u16string PickEntryName() const;
  bool HasTag(std::u16string_view tag) const;

  // [SECTION] actions and outcomes; each returns the number of actions that took effect
  int RunStartActions();
  int RunAfterActions(std::u16string_view text);
  int ResolveOutcome(bool positive, std::u16string_view text, bool supplyA, bool supplyB, bool changed,
                     bool withIntro, bool protectMembers);
  int RunDelayedActions(int daysSince);
  bool HasDelayedActions() const { return !delayedActions_.empty(); }
  bool HasPendingDelayed(int daysSince) const;
  int get_DelayedCount() const { return static_cast<int>(delayedActions_.size()); }
  int GetDelayedDay(int i) const;
  bool SetDelayedDay(int i, int value);
  bool HasSendAwayAction() const;
  void AddOutcomeEntry(bool positive);
  void AddActionEntry(const EventAction& action);
  void ComposeSummary();
  void ShowSummary() { ComposeSummary(); }

  // [SECTION] authoring (the asset editor's operations; the removals do nothing on an
  // empty list)
  static void AddText(std::vector<std::u16string>& list);
  static void RemoveLastText(std::vector<std::u16string>& list);
  EventAction& AddAction(std::vector<EventAction>& list);
  static void RemoveLastAction(std::vector<EventAction>& list);
  // Removes that very action (not an equal one) from the list.
  static void RemoveAction(std::vector<EventAction>& list, const EventAction* action);
  EventCondition& AddCondition();
  void RemoveLastCondition();
  EventSetupCommand& AddCommand();
  void RemoveLastCommand();
  std::vector<std::u16string> DescribeConditions() const;

  // [SECTION] accessors
  const std::u16string& get_Id() const { return id_; }
  void set_Id(std::u16string_view v) { id_ = std::u16string(v); }
  bool get_Enabled() const { return enabled_; }
  int get_FirstDay() const { return firstDay_; }
  void set_FirstDay(int v) { firstDay_ = v; }
  int get_LastDay() const { return lastDay_; }
  void set_LastDay(int v) { lastDay_ = v; }
  int get_RepeatDays() const { return repeatDays_; }
  void set_RepeatDays(int v) { repeatDays_ = v; }
  bool get_ConsumeOffered() const { return consumeOffered_; }
  bool get_RecordConsumed() const { return recordConsumed_; }
  bool get_TakeRequested() const { return takeRequested_; }
  bool get_Question() const { return question_; }
  bool get_IsExpedition() const { return expedition_; }
  bool get_ExpeditionFlagA() const { return expeditionFlagA_; }
  bool get_ExpeditionFlagB() const { return expeditionFlagB_; }
  bool get_HidePanelPart() const { return hidePanelPart_; }
  bool get_RecallsMember() const { return recallsMember_; }
  int get_ExpeditionDays() const { return expeditionDays_; }
  int get_Priority() const { return priority_; }
  void set_Priority(int v) { priority_ = v; }
  bool get_Once() const { return once_; }
  void set_Once(bool v) { once_ = v; }
  bool get_Expires() const { return expires_; }
  int get_NextDay() const { return nextDay_; }
  void set_NextDay(int v) { nextDay_ = v; }
  int get_Category() const { return category_; }
  void set_Category(int v) { category_ = v; }
  const std::vector<std::u16string>& get_IntroWork() const { return introWork_; }
  std::vector<std::u16string>& IntroWork() { return introWork_; }
  const std::vector<std::u16string>& get_RequestedWork() const { return requestedWork_; }
  const std::vector<EventCondition>& get_Conditions() const { return conditions_; }
  std::vector<EventAction>& PositiveActions() { return positiveActions_; }
  std::vector<EventAction>& NegativeActions() { return negativeActions_; }
  std::vector<EventAction>& StartActions() { return startActions_; }
  std::vector<EventAction>& AfterActions() { return afterActions_; }
  std::vector<EventAction>& DelayedActions() { return delayedActions_; }
  std::vector<EventSetupCommand>& Commands() { return commands_; }
  // The outcome list a resolution runs: the authored list plus this preparation's offers.
  std::vector<EventAction>& PositiveWork() { return positiveWork_; }
  std::vector<std::u16string>& IntroTexts() { return introTexts_; }
  std::vector<std::u16string>& RequestedItems() { return requestedItems_; }
  std::vector<std::u16string>& PositiveKeys() { return positiveKeys_; }
  std::vector<std::u16string>& NegativeKeys() { return negativeKeys_; }
  std::vector<std::u16string>& Captions() { return captions_; }
  std::vector<std::u16string>& EntryNames() { return entryNames_; }
  void set_Flags(bool question, bool expedition) {
    question_ = question;
    expedition_ = expedition;
  }
  void set_ItemRules(bool consumeOffered, bool recordConsumed, bool takeRequested) {
    consumeOffered_ = consumeOffered;
    recordConsumed_ = recordConsumed;
    takeRequested_ = takeRequested;
  }
  void set_ExpeditionDays(int v) { expeditionDays_ = v; }
  void set_Expires(bool v) { expires_ = v; }
  void set_Enabled(bool v) { enabled_ = v; }
  void set_RecountItemsFlag(bool v) { recountItems_ = v; }
  void set_Tags(std::array<std::u16string, 3> tags) { tags_ = std::move(tags); }

  static SessionManager* get_Session();

  // Reads the authored fields; unknown keys are ignored, missing ones keep defaults.
  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  struct OutcomeCounters {
    int effects = 0;
    int actionTextLines = 0;
    int outcomeLines = 0;
  };
  void RebuildWorkLists();
  void ComposeActionLines(const EventAction& action, bool withIntro, OutcomeCounters& counters);
  bool ComposeOutcomeLine(const EventAction& action);
  void AddOutcomeLine(std::u16string_view sign, float amount, std::u16string_view name);

  std::u16string id_;
  bool enabled_ = true;
  int firstDay_ = 0;
  int lastDay_ = 99999;
  int repeatDays_ = 0;
  bool consumeOffered_ = false;
  bool recordConsumed_ = false;
  bool takeRequested_ = false;
  bool question_ = false;
  bool expedition_ = false;
  bool expeditionFlagA_ = false;
  bool expeditionFlagB_ = false;
  bool hidePanelPart_ = true;
  bool recallsMember_ = false;
  int expeditionDays_ = 0;
  std::array<std::u16string, 3> tags_;
  std::vector<std::u16string> positiveKeys_;
  std::vector<std::u16string> negativeKeys_;
  std::vector<std::u16string> introTexts_;
  std::vector<std::u16string> captions_;
  std::vector<std::u16string> entryNames_;
  std::vector<std::u16string> requestedItems_;
  std::vector<EventCondition> conditions_;
  std::vector<EventAction> positiveActions_;
  std::vector<EventAction> negativeActions_;
  int priority_ = 0;
  bool once_ = true;
  bool expires_ = true;
  bool recountItems_ = false;
  std::vector<EventAction> startActions_;
  std::vector<EventAction> afterActions_;
  std::vector<EventAction> delayedActions_;
  std::vector<EventSetupCommand> commands_;
  // Run time.
  std::vector<std::pair<std::u16string, int>> itemTable_;
  int nextDay_ = 0;
  int category_ = 0;
  std::vector<std::u16string> introWork_;
  bool introWorkMade_ = false;
  std::vector<std::u16string> requestedWork_;
  std::vector<EventAction> positiveWork_;
};
