#pragma once
// One character of the shelter phase: four stats and their thresholds, the flags the
// stats and the events drive, the countdowns that lead to death, the expedition state,
// the change markers the journal is composed from, and its block of the save stream.
//
// [SECTION] construction and set-up   [SECTION] stats and flags   [SECTION] life and death
// [SECTION] expeditions (character_stats_day.cpp)   [SECTION] journal   [SECTION] save block

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/ref.h"
#include "simulation/character_prop_record.h"

namespace engine {
class GameObject;
}
class SessionManager;
class CharacterRegistry;
class NamedEntry;
class ItemData;

class CharacterStats {
 public:
  // Values written per character by Save, without carried items.
  static constexpr int kSavedValueCount = 46;
  // Bound on a loaded carried-item count: more than the catalogue could ever hold.
  static constexpr int kMaxCarriedItems = 256;
  // Bound on a loaded counter, day or threshold: no game of a million nights was saved,
  // and the night's sums and products of such values stay inside an int.
  static constexpr int kMaxSavedCounter = 1000000;

  CharacterStats();
  CharacterStats(std::u16string_view name, bool dead, bool joinedAlive, bool updatesDaily);

  // [SECTION] construction and set-up
  void Setup(bool resetLowA, bool bindScene, bool rollThresholds);
  void CopyFrom(const CharacterStats& other);
  void RollThresholds();
  // The session of the shelter scene, looked up again once the cached one is gone.
  static SessionManager* get_Session();

  // [SECTION] accessors
  const std::u16string& get_Name() const { return name_; }
  void set_Name(std::u16string_view v) { name_ = std::u16string(v); }
  const std::u16string& get_StateKey() const { return stateKey_; }
  bool get_IsAway() const { return isAway_; }
  bool get_LeftQuietly() const { return leftQuietly_; }
  int get_ExpeditionCount() const { return expeditionCount_; }
  bool get_IsDead() const { return isDead_; }
  int get_DeathCause() const { return deathCause_; }
  bool get_IsLocked() const { return isLocked_; }
  int get_CheckCount() const { return checkCount_; }
  void set_CheckCount(int v) { checkCount_ = v; }
  bool get_IsLowA() const { return isLowA_; }
  bool get_IsAfflicted() const { return isAfflicted_; }
  bool get_IsLowB() const { return isLowB_; }
  bool get_IsPastDayLimit() const { return isPastDayLimit_; }
  bool get_IsLowD() const { return isLowD_; }
  bool get_IsInactive() const { return isInactive_; }
  void set_IsInactive(bool v) { isInactive_ = v; }
  int get_DrainLevel() const { return drainLevel_; }
  void set_DrainLevel(int v) { drainLevel_ = v; }
  int get_CriticalCount() const { return criticalCount_; }
  void set_CriticalCount(int v) { criticalCount_ = v; }
  bool get_ChangedDead() const { return changedDead_; }
  bool get_JoinedAlive() const { return joinedAlive_; }
  bool get_ItemReportPending() const { return itemReportPending_; }
  void set_ItemReportPending(bool v) { itemReportPending_ = v; }
  bool get_ItemsGained() const { return itemsGained_; }
  void set_ItemsGained(bool v) { itemsGained_ = v; }
  const std::vector<std::u16string>& get_CarriedItems() const { return carriedItems_; }
  // Note texts kept for the character while it is chosen for an event.
  std::vector<std::u16string>& get_Notes() { return notes_; }
  void ClearNotes() { notes_.clear(); }
  bool get_SkipStatusLine() const { return skipStatusLine_; }
  void set_SkipStatusLine(bool v) { skipStatusLine_ = v; }
  int get_StatA() const { return statA_; }
  int get_StatB() const { return statB_; }
  int get_StatC() const { return statC_; }
  int get_StatD() const { return statD_; }
  int get_ThresholdA() const { return thresholdA_; }
  int get_ThresholdB() const { return thresholdB_; }
  int get_ThresholdC() const { return thresholdC_; }
  int get_ThresholdD() const { return thresholdD_; }
  void set_ThresholdA(int v) { thresholdA_ = v; }
  void set_ThresholdB(int v) { thresholdB_ = v; }
  void set_ThresholdC(int v) { thresholdC_ = v; }
  void set_ThresholdD(int v) { thresholdD_ = v; }
  bool get_UpdatesDaily() const { return updatesDaily_; }
  int get_DeathShockMin() const { return deathShockMin_; }
  int get_DeathShockMax() const { return deathShockMax_; }
  bool get_SkipReturnEvent() const { return skipReturnEvent_; }
  bool get_SafeReturn() const { return safeReturn_; }
  int get_DaysLeftAway() const { return daysLeftAway_; }
  int get_DaysAwayTotal() const { return daysAwayTotal_; }
  int get_ReturnDay() const { return returnDay_; }
  int get_DayLimit() const { return dayLimit_; }
  void set_DayLimit(int v) { dayLimit_ = v; }
  int get_NextCheckDay() const { return nextCheckDay_; }
  int get_LowACountdown() const { return lowACountdown_; }
  int get_AfflictedCountdown() const { return afflictedCountdown_; }
  int get_LowDEventCountdown() const { return lowDEventCountdown_; }
  int get_LowDDeathCountdown() const { return lowDDeathCountdown_; }
  bool get_VariantExtrasVisible() const { return variantExtrasVisible_; }
  const std::u16string& get_VariantId() const { return variantId_; }
  int get_DayLimitMin() const { return dayLimitMin_; }
  int get_DayLimitMax() const { return dayLimitMax_; }
  engine::GameObject* get_SceneRoot() const;

  // [SECTION] stats and flags
  int AddStatA(int n);
  int AddStatB(int n);
  int AddStatC(int n);
  int AddStatD(int n);
  void set_StatA(int v);
  void set_StatB(int v);
  void set_StatC(int v);
  void set_StatD(int v);
  void SetStatAFull(bool full) { statA_ = full ? 100 : 0; }
  void SetStatBFull(bool full) { statB_ = full ? 100 : 0; }
  void SetStatCFull(bool full) { statC_ = full ? 100 : 0; }
  void SetStatDFull(bool full) { statD_ = full ? 100 : 0; }
  void SetStatCLow(bool want);
  bool IsStatALow() const { return statA_ < thresholdA_; }
  bool IsStatBLow() const { return statB_ < thresholdB_; }
  bool IsStatCLow() const { return statC_ < thresholdC_; }
  bool IsStatDLow() const { return statD_ < thresholdD_; }
  bool IsStatCBelowHalfway() const { return statC_ < thresholdC_ + (100 - thresholdC_) / 2; }
  bool IsStatCCritical() const;
  bool IsCriticalHalfway() const;
  bool IsCriticalNearLimit() const;
  bool IsLowAWarning() const;
  bool IsAfflictedWarning() const;
  bool IsLowDWarning() const;

  void set_IsLowA(bool v);
  void set_IsLowB(bool v);
  void set_IsPastDayLimit(bool v);
  void set_IsLowD(bool v);
  void set_IsLocked(bool v);
  void SetAfflicted(bool v);
  void SetLowAByStat(bool want, bool byStat, bool toExtreme);
  void SetLowBByStat(bool want, bool byStat, bool toExtreme);
  void SetLowDByStat(bool want, bool byStat, bool toExtreme);
  void ClearChangeMarkers();

  // [SECTION] life and death
  bool Kill(int cause);
  // False while the first finale is running: nobody dies then.
  static bool CanDie();
  void ClearDeath() {
    isDead_ = false;
    deathCause_ = 0;
  }
  void ResetForNewStart(int chanceA, int chanceAfflicted, int chanceD, int chanceC);
  // Loss of stat D when another member of the group dies.
  void ApplyDeathShock();

  // [SECTION] daily update and expeditions
  void DailyUpdate(int day, CharacterRegistry& registry, bool& returned);
  int ScheduleNextCheck(int day);
  void ResetLowACountdown();
  void ResetAfflictedCountdown();
  void RollLowDEventCountdown();
  void RollLowDDeathCountdown();
  // One more check day counted.
  void CountCheck();
  bool CountDownAway();
  bool SetDaysLeftAway(int days);
  void SendAway(int minDays, int maxDays, bool skipReturnEvent, bool safeReturn, bool leftQuietly);
  void ReturnFromAway(bool forced);
  void LeaveExpedition();
  bool RollReturnChance(long long bonus) const;

  // [SECTION] carried items (ids, never localized names)
  void AddCarriedItem(const ItemData* item);
  void AddCarriedId(std::u16string_view id) { carriedItems_.emplace_back(id); }
  void RemoveCarriedItem(std::u16string_view id);
  bool RemoveCarriedItemOf(const ItemData* item);
  bool HasCarriedItem(std::u16string_view id) const;
  bool HasCarriedItemOf(const ItemData* item) const;
  void ClearCarriedItems() { carriedItems_.clear(); }

  // [SECTION] variants
  void SetVariant(std::u16string_view id);
  const NamedEntry* GetSelectedVariant() const;
  const NamedEntry* NextSelectableVariant();
  bool SelectNextVariant(std::u16string_view id);
  // Variants are entries held by the achievement store; lent for the store's lifetime.
  void set_Variants(std::vector<NamedEntry*> variants) { variants_ = std::move(variants); }

  // [SECTION] props (character_stats_props.cpp). Records are shared with whoever filed
  // them; a refresh hides what the last one showed and chooses anew.
  using PropList = std::vector<std::shared_ptr<CharacterPropRecord>>;
  // The kind-4 prop shown at most once per scene: its weight drops to 0 when drawn.
  static constexpr std::u16string_view kOnceOnlyPropName = u"GhostOverlay";
  // The variant entry's value that says whether the kind-7 extras show.
  static constexpr std::u16string_view kVariantExtrasKey = u"extras";
  // Files the prop into the list of its kind; other kinds file nothing.
  void FileProp(std::shared_ptr<CharacterPropRecord> prop);
  void RefreshProps();
  void HideProps();
  // The best-scoring prop of the list (group -1: any group), shown; null when none fits.
  const CharacterPropRecord* ShowBestProp(const PropList& list, int group);
  // At most one prop drawn by weight, shown; true when one was.
  bool ShowWeightedProp(const PropList& list);
  // Every prop of the group whose flags do not contradict the character's, best fit first.
  bool ShowMatchingProps(const PropList& list, int group);
  void ApplyVariant();
  const CharacterPropRecord* FindShownProp(int kind) const;
  // The shown props of that kind in shown order; empty when there is none.
  std::vector<const CharacterPropRecord*> GetShownProps(int kind) const;
  void SetShownTargetsVisible(int kind, bool visible);
  void SetKind5TargetHidden(bool hide);
  // Descending order of fit: 1 when a fits less than b, -1 when more.
  static int CompareFit(const CharacterPropRecord& a, const CharacterPropRecord& b);
  // The list of a kind (1..7); an empty list for any other.
  const PropList& get_Props(int kind) const;
  const PropList& get_ShownProps() const { return shownProps_; }

  // [SECTION] journal
  void AddStatusLine(std::vector<std::u16string>& keys) const;
  bool ComposeStatus(std::vector<std::u16string>& keys, bool withDeath);
  bool AddDeathLine(std::vector<std::u16string>& keys);

  // [SECTION] save block
  void Save(engine::BinaryWriter& writer) const;
  // Reads one block; false (record unusable) when a value is missing or of another type.
  bool Load(engine::BinaryReader& reader);
  // Load without the binding to the scene and the stored choices (Setup), which a load of
  // the whole game makes only once every block has read.
  bool ReadSaved(engine::BinaryReader& reader);

 private:
  int ModeType() const;
  int Today() const;
  void CountDeath(int cause) const;
  void ApplyReturnResults(SessionManager* session, const std::u16string& returnText);
  void ShowProp(const std::shared_ptr<CharacterPropRecord>& prop);
  int ScoreProp(const CharacterPropRecord& prop, int group) const;

  std::u16string name_;
  std::u16string stateKey_;
  engine::Ref<engine::GameObject> sceneRoot_;
  int statA_ = 100, statB_ = 100, statC_ = 100, statD_ = 100;
  int drainLevel_ = 0;
  int criticalCount_ = 0;
  bool updatesDaily_ = true;
  int checkCount_ = 0;
  bool isLowA_ = false;
  bool isAfflicted_ = false;
  bool isLowB_ = false;
  bool isPastDayLimit_ = false;
  bool isLowD_ = false;
  bool isDead_ = false;
  bool isInactive_ = false;
  bool isLocked_ = false;
  int thresholdC_ = 50, thresholdB_ = 50, thresholdA_ = 50, thresholdD_ = 50;
  int deathShockMin_ = 20, deathShockMax_ = 50;
  bool joinedAlive_ = true;
  int deathCause_ = 0;
  std::vector<std::u16string> carriedItems_;
  std::vector<std::u16string> notes_;
  bool isAway_ = false;
  bool leftQuietly_ = false;
  bool skipReturnEvent_ = false;
  bool safeReturn_ = false;
  int expeditionCount_ = 0;
  int daysLeftAway_ = 0;
  int daysAwayTotal_ = 0;
  int returnDay_ = 0;
  bool itemReportPending_ = false;
  bool itemsGained_ = false;
  bool skipStatusLine_ = false;
  int checkIntervalMin_ = 5, checkIntervalMax_ = 8;
  int dayLimitMin_ = 20, dayLimitMax_ = 30;
  int dayLimit_ = 0;
  int nextCheckDay_ = 0;
  int lowACountdown_ = 0;
  int afflictedCountdown_ = 0;
  int lowDEventCountdown_ = 0;
  int lowDDeathCountdown_ = 0;
  bool changedC_ = false, changedCritical_ = false, changedLowA_ = false, changedLowD_ = false,
       changedDayLimit_ = false, changedAfflicted_ = false, changedLowB_ = false, changedDead_ = false;
  std::array<std::u16string, 3> returnKeys_;
  std::array<std::u16string, 2> countdownKeys_;
  std::array<std::u16string, 2> fallbackKeys_;
  bool variantExtrasVisible_ = true;
  std::array<PropList, 7> props_;
  PropList shownProps_;
  PropList propScratch_;
  std::u16string variantId_;
  std::vector<NamedEntry*> variants_;
};
