#pragma once
// The state of the shelter phase's events: six pools loaded from the resource folders,
// the scheduled queue, the day's event with its presentation and the player's response,
// the history, journal text entries, delayed actions, session values, outcome tracking,
// the expedition members, the countdown, three finale flags and a counter.
//
// The manager owns its own copy of every event it loads, so whatever a game does to
// an event (rolls, working lists, due days) stays in this journal and never reaches the
// shared assets, the next game or a later journal.
//
// [SECTION] journal start and lookups       (event_manager.cpp)
// [SECTION] scheduling, countdown, counters (event_manager.cpp)
// [SECTION] save block                      (event_manager_save.cpp)
// [SECTION] daily choice and resolution     (event_manager_choice.cpp)

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/ordered_map.h"
#include "engine/ref.h"
#include "engine/value.h"
#include "simulation/event_record.h"
#include "simulation/text_variant.h"

class EventAsset;
class CharacterStats;
class ItemData;
class SessionManager;
class TextVariantPool;

class EventManager {
 public:
  using Pool = std::vector<EventAsset*>;
  using SessionValues = engine::OrderedMap<std::u16string, engine::Value>;

  // Pool categories as stamped on found events.
  static constexpr int kScenario = 0, kMain = 1, kKeyed = 2, kNight = 4, kExpedition = 5, kFiller = 6;
  // Bounds on counts read back from a save; no game this program plays comes close.
  static constexpr int kMaxSavedEvents = 4096;
  static constexpr int kMaxSavedEntries = 100000;
  static constexpr int kMaxSavedValues = 4096;
  static constexpr std::size_t kMaxSavedText = 4096;

  EventManager();
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // [SECTION] journal start and the session link
  void StartNewJournal();
  // Adds events of an extra category to a pool from assets already loaded (the journal
  // copies each one). Used by StartNewJournal and by tests that bring their own events.
  void AddEvents(int category, const std::vector<std::shared_ptr<EventAsset>>& assets, bool reset);
  void RestoreCurrentEvent();
  void ResetDay();
  SessionManager* get_Session();

  // [SECTION] lookups
  EventAsset* FindEvent(std::u16string_view id);
  EventAsset* FindInPool(Pool& pool, int category, std::u16string_view id);
  static EventAsset* FindAndTake(Pool& list, std::u16string_view id);
  static EventAsset* FindInList(const Pool& list, std::u16string_view id);
  static EventAsset* TakeByTags(Pool& list, std::u16string_view tag1, std::u16string_view tag2,
                                std::u16string_view tag3);
  EventAsset* FindByTags(std::u16string_view tag1, std::u16string_view tag2, std::u16string_view tag3);
  EventAsset* FindScheduled(std::u16string_view id) const;
  bool IsScheduled(std::u16string_view id) const { return FindScheduled(id) != nullptr; }
  bool GetHistoryOutcome(std::u16string_view id) const;
  bool IsInHistory(std::u16string_view id) const;
  const EventRecord* get_LastRecord() const { return history_.empty() ? nullptr : &history_.back(); }
  std::vector<std::u16string> GetScheduledIds() const { return IdsOf(scheduledEvents_); }
  std::vector<std::u16string> GetKeyedIds() const { return IdsOf(keyedEvents_); }
  std::vector<std::u16string> GetMainIds() const { return IdsOf(mainEvents_); }
  std::vector<std::u16string> GetFillerIds() const { return IdsOf(fillerEvents_); }

  // [SECTION] scheduling
  // `days` after `day`, summed wide and held to an int: an event's repeat days or amount
  // may be any int.
  static int DayAfter(int day, long long days);
  bool Schedule(EventAsset* event, int day);
  bool ScheduleById(std::u16string_view id, int day);
  bool ScheduleByIdWithPriority(std::u16string_view id, int day, int priority);
  bool Unschedule(std::u16string_view id);
  void ScheduleOpeningStory();

  // [SECTION] countdown
  void StartCountdown();
  void StartCountdownWith(int days);
  bool AdvanceCountdown();
  void TickCountdown();
  bool IsCountdownOver() const { return countdownActive_ && countdown_ < 1; }
  bool get_CountdownActive() const { return countdownActive_; }
  int get_Countdown() const { return countdown_; }
  // The bonus is summed wide: it adds an event's report number (any int) to item bonuses.
  bool RollMemberChance(long long bonus) const;

  // [SECTION] text entries
  void AddTextEntry(std::u16string_view key, int day, int priority);
  std::vector<TextVariant> GetTextEntries(int max, bool sortByPriority, bool sortByIndex) const;
  static std::u16string LocalizeEntryKey(const TextVariant* entry);
  static std::optional<std::u16string> GetEntryDay(const TextVariant* entry);
  std::u16string PickFromFirstTextPool(const std::vector<std::u16string>& names, bool localize) const;
  std::u16string ComposeFromKeys(const std::vector<std::u16string>& keys) const;
  std::u16string PickTextPool4(const std::vector<std::u16string>& keys) const { return PickFromPool(3, keys); }
  std::u16string PickTextPool5(const std::vector<std::u16string>& keys) const { return PickFromPool(4, keys); }
  std::u16string PickTextPool6(const std::vector<std::u16string>& keys) const { return PickFromPool(5, keys); }
  std::u16string PickTextPool7(const std::vector<std::u16string>& keys) const { return PickFromPool(6, keys); }
  // Text pools are scene data (lent, owned by the asset cache).
  void set_TextPool(int index, std::shared_ptr<TextVariantPool> pool);

  // [SECTION] outcome tracking; items are lent catalogue entries
  void AddPendingItem(const ItemData* item) { gainedItems_.push_back(item); }
  void AddLostItem(const ItemData* item) { lostItems_.push_back(item); }
  void AddSupplyADelta(float x) { supplyADelta_ += x; }
  void AddSupplyBDelta(float x) { supplyBDelta_ += x; }
  void ClearGainedItems() { gainedItems_.clear(); }
  void ClearLostItems() { lostItems_.clear(); }
  void ClearOutcomeTracking();
  const std::vector<const ItemData*>& get_GainedItems() const { return gainedItems_; }
  const std::vector<const ItemData*>& get_LostItems() const { return lostItems_; }
  float get_SupplyADelta() const { return supplyADelta_; }
  float get_SupplyBDelta() const { return supplyBDelta_; }

  // [SECTION] counter and session values
  void AddToCounter(int n);
  bool TakeCounter(bool consume);
  bool HasCounter() const { return counter_ > 0; }
  int get_Counter() const { return counter_; }
  void set_Counter(int value) { counter_ = value; }
  void IncrementVariable(std::u16string_view key);
  void DecrementVariable(std::u16string_view key);
  SessionValues& get_SessionVariables() { return sessionVariables_; }
  const SessionValues& get_SessionVariables() const { return sessionVariables_; }

  // [SECTION] finale flags, offer and members
  bool SetFinaleA(int value);
  bool SetFinaleB(int value);
  bool get_FinaleA() const { return finaleA_; }
  void set_FinaleA(bool v) { finaleA_ = v; }
  bool get_FinaleB() const { return finaleB_; }
  void set_FinaleB(bool v) { finaleB_ = v; }
  bool get_FinaleC() const { return finaleC_; }
  void set_FinaleC(bool v) { finaleC_ = v; }
  int get_FinaleValue() const { return finaleValue_; }
  EventAsset* get_CurrentEvent() const { return currentEvent_; }
  int get_Presentation() const { return presentation_; }
  const ItemData* get_OfferedItem() const { return offeredItem_; }
  void set_OfferedItem(const ItemData* item) { offeredItem_ = item; }
  bool get_OfferedSupplyA() const { return offeredSupplyA_; }
  void set_OfferedSupplyA(bool v) { offeredSupplyA_ = v; }
  bool get_OfferedSupplyB() const { return offeredSupplyB_; }
  void set_OfferedSupplyB(bool v) { offeredSupplyB_ = v; }
  bool get_SkipToday() const { return skipToday_; }
  void set_SkipToday(bool v) { skipToday_ = v; }
  bool get_RecallRequested() const { return recallRequested_; }
  void set_RecallRequested(bool v) { recallRequested_ = v; }
  int get_Answer() const { return answer_; }
  void SetAnswer(int value);
  // Members are records of the session's registry (lent).
  // The member chosen for the current event (the journal's portrait toggles select it).
  CharacterStats* get_ChosenMember() const { return chosenMember_; }
  // Switched by the journal's select toggle.
  bool get_SelectionFlag() const { return selectionFlag_; }
  void set_SelectionFlag(bool v) { selectionFlag_ = v; }
  void set_ChosenMember(CharacterStats* c) { chosenMember_ = c; }
  CharacterStats* get_AwayMember() const { return awayMember_; }
  void set_AwayMember(CharacterStats* c) { awayMember_ = c; }
  bool HasAwayMember() const { return awayMember_ != nullptr; }
  CharacterStats* get_ReturnedMember() const { return returnedMember_; }
  void set_ReturnedMember(CharacterStats* c) { returnedMember_ = c; }
  int get_ReportNumber() const { return reportNumber_; }
  void set_ReportNumber(int v) { reportNumber_ = v; }
  const std::u16string& get_MemberTextA() const { return memberTextA_; }
  void set_MemberTextA(std::u16string_view v) { memberTextA_ = std::u16string(v); }
  const std::optional<std::u16string>& get_MemberTextB() const { return memberTextB_; }
  void set_MemberTextB(std::optional<std::u16string> v) { memberTextB_ = std::move(v); }
  int get_YesCount() const { return yesCount_; }
  int get_NoCount() const { return noCount_; }
  const std::u16string& get_NightGuardItem() const { return nightGuardItem_; }
  void set_NightGuardItem(std::u16string_view v) { nightGuardItem_ = std::u16string(v); }
  const std::vector<EventRecord>& get_History() const { return history_; }
  const std::vector<TextVariant>& get_TextEntriesList() const { return textEntries_; }
  const Pool& get_DelayedEvents() const { return delayedEvents_; }
  const Pool& get_ScheduledEvents() const { return scheduledEvents_; }
  Pool& get_KeyedEvents() { return keyedEvents_; }
  Pool& get_MainEvents() { return mainEvents_; }
  Pool& get_ExpeditionEvents() { return expeditionEvents_; }
  Pool& get_FillerEvents() { return fillerEvents_; }
  Pool& get_NightEvents() { return nightEvents_; }
  Pool& get_ScenarioEvents() { return scenarioEvents_; }

  // [SECTION] tuning values
  int get_MainEventChance() const { return mainEventChance_; }
  int get_PromptedItemChance() const { return promptedItemChance_; }
  int get_ExpeditionMinDays() const { return expeditionMinDays_; }
  int get_ExpeditionMaxDays() const { return expeditionMaxDays_; }
  int get_ReturnDeltaMin() const { return returnDeltaMin_; }
  int get_ReturnDeltaMax() const { return returnDeltaMax_; }
  int get_ReturnChanceA() const { return returnChanceA_; }
  int get_ReturnChanceB() const { return returnChanceB_; }
  int get_ReturnItemChance() const { return returnItemChance_; }
  void set_ReturnItemChance(int v) { returnItemChance_ = v; }
  int get_CountdownStartChance() const { return countdownStartChance_; }
  int get_CountdownStartChanceStep() const { return countdownStartChanceStep_; }
  int get_ReturnBonusPerName() const { return returnBonusPerName_; }
  const std::vector<std::u16string>& get_ReturnBonusNames() const { return returnBonusNames_; }
  void set_ReturnBonusNames(std::vector<std::u16string> v) { returnBonusNames_ = std::move(v); }
  int get_FixedEventDay() const { return fixedEventDay_; }
  int get_EndTuning() const { return endTuning_; }
  void set_MemberRollChance(int v) { memberRollChance_ = v; }

  // [SECTION] daily choice and resolution
  void ChooseDailyEvent(bool noMainEvent, int day, bool runStartActions);
  void ChooseDailyEventWithBreak(bool noMainEvent, bool noBreak, int day, bool runStartActions);
  void SetCurrentEvent(EventAsset* event);
  EventAsset* PickFromPool(Pool& pool, bool checkConditions, const ItemData* requiredItem, int window);
  EventAsset* PickMainEventFor(const ItemData* item) { return PickFromPool(mainEvents_, true, item, 3); }
  EventAsset* PickExpeditionEvent() { return PickFromPool(expeditionEvents_, true, nullptr, 3); }
  EventAsset* PickFillerEvent() { return PickFromPool(fillerEvents_, true, nullptr, 3); }
  bool IsNotRecent(int window, const EventAsset* event) const;
  bool IsExpeditionPossible() const;
  bool IsExpeditionChoiceOffered() const;
  int ResolveEvent(EventAsset* event, int day, bool withIntro, bool protectMembers, bool prepareFirst);
  int ResolveCurrentEvent(int day, bool withIntro);
  int RunDelayedActions();
  bool RollNightEvent(int nights, int day);
  bool TriggerNightEvent(int day, std::u16string_view id);
  void TriggerSpecialA();
  void TriggerSpecialB();
  static bool IsOrdinaryEvent(const EventAsset* event);

  // [SECTION] journal texts (event_manager_texts.cpp): tags turned into texts through
  // the seven pools, the closing journal, and the supply, status and event lines.
  enum class TextPool { Line, Opening, Supply, Journal, History, Event, Status };
  // The empty text when the pool is missing.
  static std::u16string PickText(const std::vector<std::u16string>* names, TextVariantPool* pool,
                                 std::u16string_view tag, const std::vector<std::u16string>* tags, bool localize);
  TextVariantPool* TextPoolOf(TextPool which) const;
  std::u16string PickSummaryText(const std::vector<std::u16string>& names) const;
  std::u16string PickHistoryKey(const std::vector<std::u16string>& names) const;
  std::u16string PickJournalText(const std::vector<std::u16string>& names, bool localize) const;
  std::u16string PickJournalTextByTag(std::u16string_view tag, bool localize) const;
  std::u16string PickStatusTextByTags(const std::vector<std::u16string>& tags, bool localize) const;
  // A journal history entry (the text entries, weighted).
  void AddHistoryEntry(std::u16string_view key, int day, int weight);
  void ComposeOpeningLines();
  std::u16string GetCharacterStatusText(std::u16string_view name);
  std::u16string GetDayStatusText(int day);
  void AppendSupplyLines(std::u16string& builder);
  void AppendEventText(std::u16string& builder);

  // [SECTION] save block
  void Save(engine::BinaryWriter& writer) const;
  // Reads the block into this manager, which has just started a new journal. False when
  // a value is missing, of another type or a count is out of bounds.
  bool Load(engine::BinaryReader& reader);
  // The block as read and bounded, its events, members and items still by name: it reads
  // without the journal's pools, and ApplySaved looks the names up as Load always has.
  struct SavedBlock {
    struct Scheduled {
      std::u16string id;
      int nextDay = 0;
    };
    struct Record {
      std::u16string id;
      bool positive = false;
      int day = 0;
      bool once = false;
    };
    struct Delayed {
      std::u16string id;
      std::vector<int> days;
    };
    std::u16string currentId;
    int expeditionBreakFirstDay = 0, mainEventFirstDay = 0, mainEventChance = 0, promptedItemChance = 0,
        countdownStartChance = 0, memberRollChance = 0;
    bool skipToday = false;
    std::vector<Scheduled> scheduled;
    bool finaleA = false, finaleB = false, countdownActive = false;
    int countdown = 0, fixedEventDay = 0;
    std::u16string awayMember;
    int reportNumber = 0, yesCount = 0, noCount = 0, counter = 0;
    std::u16string nightGuardItem;
    std::vector<Record> history;
    std::vector<TextVariant> textEntries;
    std::vector<std::pair<std::u16string, engine::Value>> sessionValues;
    std::vector<std::u16string> gainedItems, lostItems;
    float supplyADelta = 0.0f, supplyBDelta = 0.0f;
    std::u16string memberTextA;
    std::optional<std::u16string> memberTextB;
    std::vector<Delayed> delayed;
    std::u16string returnedMember;
  };
  static bool ReadSaved(engine::BinaryReader& reader, SavedBlock& block);
  void ApplySaved(SavedBlock&& block);

 private:
  static std::vector<std::u16string> IdsOf(const Pool& pool);
  std::u16string PickFromPool(int poolIndex, const std::vector<std::u16string>& keys) const;
  int Today();
  void ClearSessionCache();
  void Subscribe(SessionManager* session);

  std::vector<std::unique_ptr<EventAsset>> owned_;
  std::array<std::pair<std::u16string, std::u16string>, 7> keyPairs_;
  Pool keyedEvents_;
  Pool mainEvents_;
  Pool expeditionEvents_;
  Pool fillerEvents_;
  Pool nightEvents_;
  Pool scenarioEvents_;
  int expeditionBreakFirstDay_ = 1;
  int mainEventFirstDay_ = 1;
  int mainEventChanceReset_ = 60;
  int mainEventChance_ = 60;
  int mainEventChanceStep_ = 15;
  int promptedItemChance_ = 0;
  int promptedItemChanceStep_ = 10;
  int expeditionMinDays_ = 2;
  int expeditionMaxDays_ = 6;
  int returnDeltaMin_ = -60;
  int returnDeltaMax_ = -30;
  int fixedEventMinDay_ = 5;
  int fixedEventMaxDay_ = 21;
  int nightChanceStep_ = 15;
  int nightChanceBase_ = 20;
  int returnChanceA_ = 100;
  int returnChanceB_ = 30;
  int returnItemChance_ = 55;
  int countdownMin_ = 15;
  int countdownMax_ = 35;
  int countdownStep_ = 5;
  int countdownStartChance_ = 0;
  int countdownStartChanceStep_ = 15;
  int openingStoryMinDay_ = 7;
  int openingStoryMaxDay_ = 15;
  int memberRollChance_ = 25;
  int returnBonusPerName_ = 15;
  std::vector<std::u16string> returnBonusNames_;
  int endTuning_ = 13;
  std::array<std::shared_ptr<TextVariantPool>, 7> textPools_;
  Pool scheduledEvents_;
  int finaleValue_ = 0;
  bool finaleA_ = false;
  bool finaleB_ = false;
  bool countdownActive_ = false;
  bool finaleC_ = false;
  int countdown_ = 0;
  int fixedEventDay_ = 0;
  int counter_ = 0;
  std::u16string nightGuardItem_;
  EventAsset* currentEvent_ = nullptr;
  int presentation_ = 0;
  const ItemData* offeredItem_ = nullptr;
  bool offeredSupplyA_ = false;
  bool offeredSupplyB_ = false;
  bool skipToday_ = false;
  bool recallRequested_ = false;
  int answer_ = 0;
  CharacterStats* chosenMember_ = nullptr;
  bool selectionFlag_ = false;
  CharacterStats* awayMember_ = nullptr;
  CharacterStats* returnedMember_ = nullptr;
  int reportNumber_ = 0;
  std::u16string memberTextA_;
  std::optional<std::u16string> memberTextB_;
  int yesCount_ = 0;
  int noCount_ = 0;
  std::vector<EventRecord> history_;
  std::vector<TextVariant> textEntries_;
  Pool delayedEvents_;
  SessionValues sessionVariables_;
  std::vector<const ItemData*> gainedItems_;
  std::vector<const ItemData*> lostItems_;
  float supplyADelta_ = 0.0f;
  float supplyBDelta_ = 0.0f;
  engine::Ref<SessionManager> session_;
  bool subscribed_ = false;
};
