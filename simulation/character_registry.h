#pragma once
// The characters of the shelter phase and the tuning values of their daily update. The
// main list is the group (up to four) that the daily update moves; the second list holds
// characters that stay dead until an event revives them. Records are owned here.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/ref.h"
#include "simulation/character_stats.h"

namespace engine {
class GameObject;
}

// Decoration objects of one character.
struct SDecorInfo {
  std::u16string _characterName;
  std::vector<engine::Ref<engine::GameObject>> _decor;
};

class CharacterRegistry {
 public:
  using List = std::vector<CharacterStats*>;
  // A saved list longer than this is not a save this game wrote.
  static constexpr int kMaxSavedCharacters = 16;

  CharacterRegistry();
  CharacterRegistry(const CharacterRegistry&) = delete;
  CharacterRegistry& operator=(const CharacterRegistry&) = delete;

  // [SECTION] lookups; returned records are owned by the registry
  CharacterStats* FindByName(std::u16string_view name, bool second) const;
  static bool IsActive(const CharacterStats* record);
  bool IsActiveByName(std::u16string_view name) const;
  bool IsAliveInSecond(std::u16string_view name) const;
  const List& GetList(bool second) const { return second ? second_ : main_; }
  const List& get_Loaded() const { return loaded_; }
  CharacterStats* GetBySlot(int index) const;
  bool IsInSlots(const CharacterStats* record) const;
  CharacterStats* FirstLivingInSlots() const;
  bool AllActiveMatch(bool noneAlive) const;
  bool AnySlotActive() const;
  bool AnyLowAActive() const;
  CharacterStats* PickRandomMember(bool excludeAway) const;
  engine::GameObject* PickDecor(std::u16string_view name) const;

  // [SECTION] filling
  bool AddCharacter(std::u16string_view name, bool alive, bool toSecond);
  bool RemoveCharacter(std::u16string_view name, bool fromSecond);
  bool ApplyCarriedOver(CharacterStats& record, bool clearDeath);
  void set_SlotNames(std::vector<std::u16string> names) { slotNames_ = std::move(names); }
  void set_Decor(std::vector<SDecorInfo> decor) { decor_ = std::move(decor); }

  // [SECTION] scene objects
  // The scene's object for the character `name` (its portrait, named with the character
  // object prefix), handed in by whoever builds the scene, so that binding a record to
  // its object needs no search of the whole scene. A second call for a name replaces it.
  void SetSceneRoot(std::u16string_view name, engine::GameObject* object);
  // The handed-in object of `name` while a search by its name would still find it: not
  // destroyed, still carrying that name, active in the hierarchy; else null.
  engine::GameObject* FindSceneRoot(std::u16string_view name) const;
  // True once a scene handed in its objects: it then answers for every character, and
  // one it did not hand in (an outsider) has no object in it.
  bool get_HasSceneRoots() const { return !sceneRoots_.empty(); }

  // [SECTION] props
  // Files the prop into the main-list character of that name, else the second-list one;
  // false when neither exists.
  bool AddPropToCharacter(std::u16string_view name, std::shared_ptr<CharacterPropRecord> prop);
  void RefreshAllProps(bool second);
  void RefreshPropsOf(std::u16string_view name, bool second);

  // [SECTION] the night
  void RunDailyUpdates(int day, bool& returned);

  // [SECTION] save block
  void Save(engine::BinaryWriter& writer) const;
  // Reads the whole block first and appends it only when all of it was read; on failure
  // the registry is left as it was and false is returned.
  bool Load(engine::BinaryReader& reader);
  // The block as read: records not yet bound to the scene (CharacterStats::ReadSaved).
  struct SavedBlock {
    std::vector<std::unique_ptr<CharacterStats>> lists[2];
    bool lastSurvivorRule = false;
    bool dayOneRule = false;
  };
  static bool ReadSaved(engine::BinaryReader& reader, SavedBlock& block);
  // Binds each record (CharacterStats::Setup) in the order read and appends the lists.
  void ApplySaved(SavedBlock&& block);

  // [SECTION] tuning values
  int get_RecoveryC() const { return recoveryC_; }
  int get_DrainStepC() const { return drainStepC_; }
  int get_LowALossMin() const { return lowALossMin_; }
  int get_LowALossMax() const { return lowALossMax_; }
  int get_AfflictedLossMin() const { return afflictedLossMin_; }
  int get_AfflictedLossMax() const { return afflictedLossMax_; }
  int get_GainAMin() const { return gainAMin_; }
  int get_GainAMax() const { return gainAMax_; }
  int get_GainBMin() const { return gainBMin_; }
  int get_GainBMax() const { return gainBMax_; }
  int get_ReturnRollMin() const { return returnRollMin_; }
  int get_ReturnRollMax() const { return returnRollMax_; }
  int get_ReturnInjuryMin() const { return returnInjuryMin_; }
  int get_ReturnInjuryMax() const { return returnInjuryMax_; }
  int get_LowADays() const { return lowADays_; }
  int get_AfflictedDays() const { return afflictedDays_; }
  int get_LowAWarningDays() const { return lowAWarningDays_; }
  int get_AfflictedWarningDays() const { return afflictedWarningDays_; }
  int get_LowDWarningDays() const { return lowDWarningDays_; }
  float get_FlashShowSeconds() const { return flashShowSeconds_; }
  float get_FlashWaitMin() const { return flashWaitMin_; }
  float get_FlashWaitMax() const { return flashWaitMax_; }
  int get_CriticalLimit() const { return criticalLimit_; }
  int get_StatCFloor() const { return statCFloor_; }
  int get_LowDDeathMin() const { return lowDDeathMin_; }
  int get_LowDDeathMax() const { return lowDDeathMax_; }
  int get_LowDEventMin() const { return lowDEventMin_; }
  int get_LowDEventMax() const { return lowDEventMax_; }
  int get_DayOneLossStep() const { return dayOneLossStep_; }
  bool get_DayOneRule() const { return dayOneRule_; }
  void set_DayOneRule(bool v) { dayOneRule_ = v; }
  bool get_LastSurvivorRule() const { return lastSurvivorRule_; }
  void set_LastSurvivorRule(bool v) { lastSurvivorRule_ = v; }
  // Scene data may override the critical limit (tests do too).
  void set_CriticalLimit(int v) { criticalLimit_ = v; }

 private:
  bool AddToList(std::u16string_view name, bool alive, List& list, bool updatesDaily);
  bool RemoveFromList(std::u16string_view name, List& list);

  // Every record lives here; the lists hold lent pointers into it.
  std::vector<std::unique_ptr<CharacterStats>> owned_;
  List main_;
  List second_;
  List loaded_;
  std::vector<std::u16string> slotNames_;
  std::vector<SDecorInfo> decor_;
  struct SceneRoot {
    std::u16string character;
    std::string objectName;  // the name the object was handed in with
    engine::Ref<engine::GameObject> object;
  };
  std::vector<SceneRoot> sceneRoots_;

  int recoveryC_ = 10;
  int drainStepC_ = 4;
  int lowALossMin_ = -5, lowALossMax_ = -1;
  int afflictedLossMin_ = -10, afflictedLossMax_ = -1;
  int gainAMin_ = 1, gainAMax_ = 5;
  int gainBMin_ = 1, gainBMax_ = 5;
  int returnRollMin_ = 5, returnRollMax_ = 10;
  int returnInjuryMin_ = 20, returnInjuryMax_ = 40;
  int lowADays_ = 14;
  int afflictedDays_ = 7;
  int lowAWarningDays_ = 4;
  int afflictedWarningDays_ = 4;
  int lowDWarningDays_ = 4;
  float flashShowSeconds_ = 0.75f;
  float flashWaitMin_ = 2.0f;
  float flashWaitMax_ = 10.0f;
  int criticalLimit_ = 4;
  int statCFloor_ = 10;
  int lowDDeathMin_ = 21, lowDDeathMax_ = 37;
  int lowDEventMin_ = 7, lowDEventMax_ = 14;
  int dayOneLossStep_ = 25;
  bool dayOneRule_ = true;
  bool lastSurvivorRule_ = true;
};
