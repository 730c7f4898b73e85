#pragma once
// One way of playing: its mode type (1 to 7), titles and texts, the items of the mode
// and those it requires, the three difficulty records, the collection-phase clock and
// what completing it unlocks.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "framework/s_level_data.h"
#include "simulation/s_difficulty_collection.h"

class ItemData;

class GameDefinition : public engine::ScriptableObject {
 public:
  using Items = std::vector<engine::Ref<ItemData>>;
  static constexpr int kFirstMode = 1;
  static constexpr int kLastMode = 7;

  GameDefinition() = default;
  // The filtered lists refer to the full lists until filtered, so a copy must too.
  GameDefinition(const GameDefinition& other);

  // Every definition of the mode's folder; none for a mode outside 1..7.
  static std::optional<std::vector<std::shared_ptr<GameDefinition>>> LoadAllForMode(int mode);
  // The resource folder of a mode's definitions.
  static std::string FolderForMode(int mode);

  void FilterByCharacter(int characterNumber);
  std::optional<std::u16string> GetRandomNumberText() const;
  void WriteSave(engine::BinaryWriter& writer) const;
  bool ReadSave(engine::BinaryReader& reader);

  bool get_Listed() const { return listed_; }
  int get_MinVersion() const { return minVersion_; }
  const std::u16string& get_TitleKey() const { return titleKey_; }
  void set_TitleKey(std::u16string_view v) { titleKey_ = std::u16string(v); }
  const std::u16string& get_DescriptionKey() const { return descriptionKey_; }
  void set_DescriptionKey(std::u16string_view v) { descriptionKey_ = std::u16string(v); }
  const std::u16string& get_ThirdKey() const { return thirdKey_; }
  void set_ThirdKey(std::u16string_view v) { thirdKey_ = std::u16string(v); }
  const std::u16string& get_UnlockId() const { return unlockId_; }
  bool HasUnlockId() const { return !unlockId_.empty(); }
  const std::u16string& get_AchievementId() const { return achievementId_; }
  bool HasAchievementId() const { return !achievementId_.empty(); }
  const std::u16string& get_RecordName() const { return recordName_; }
  int get_ModeType() const { return modeType_; }
  void set_ModeType(int v) { modeType_ = v; }
  int get_ClockOffset() const { return clockOffset_; }
  void set_ClockOffset(int v) { clockOffset_ = v; }
  int get_ClockDuration() const { return clockDuration_; }
  void set_ClockDuration(int v) { clockDuration_ = v; }
  int get_ClockMarkA() const { return clockMarkA_; }
  void set_ClockMarkA(int v) { clockMarkA_ = v; }
  int get_ClockMarkB() const { return clockMarkB_; }
  void set_ClockMarkB(int v) { clockMarkB_ = v; }
  const std::u16string& get_NumberFormat() const { return numberFormat_; }
  void set_NumberFormat(std::u16string_view v) { numberFormat_ = std::u16string(v); }
  int get_NumberMin() const { return numberMin_; }
  int get_NumberMax() const { return numberMax_; }
  void set_NumberRange(int min, int max) { numberMin_ = min, numberMax_ = max; }
  Items& ItemsA() { return itemsA_; }
  Items& ItemsB() { return itemsB_; }
  const std::vector<std::u16string>& get_ObjectsA() const { return objectsA_; }
  const std::vector<std::u16string>& get_ObjectsB() const { return objectsB_; }
  bool HasObjectsB() const { return !objectsB_.empty(); }
  const SLevelData& get_LevelData() const { return levelData_; }
  void set_LevelData(SLevelData value) { levelData_ = std::move(value); }

  // Mode predicates the screens, the game manager and the session branch on; the static
  // forms take a mode type directly (0 when there is no definition).
  static constexpr bool IsModeTwoThreeOrFive(int mode) { return mode == 2 || mode == 3 || mode == 5; }
  static constexpr bool IsModeTwoFourSixOrSeven(int mode) { return mode == 2 || mode == 4 || mode == 6 || mode == 7; }
  static constexpr bool IsModeFiveOrSix(int mode) { return mode == 5 || mode == 6; }
  bool IsModeTwoThreeOrFive() const { return IsModeTwoThreeOrFive(modeType_); }
  bool IsModeTwoFourSixOrSeven() const { return IsModeTwoFourSixOrSeven(modeType_); }
  bool IsModeFiveOrSix() const { return IsModeFiveOrSix(modeType_); }
  const SDifficultyCollection& get_Difficulties() const { return difficulties_; }
  void set_Difficulties(SDifficultyCollection v) { difficulties_ = std::move(v); }
  const std::vector<std::u16string>& get_InfoKeys() const { return infoKeys_; }
  bool HasInfoKeys() const { return !infoKeys_.empty(); }
  const Items& get_FilteredItemsA() const { return filteredA_ ? *filteredA_ : itemsA_; }
  void set_FilteredItemsA(Items v) { filteredA_ = std::move(v); }
  const Items& get_FilteredItemsB() const { return filteredB_ ? *filteredB_ : itemsB_; }
  void set_FilteredItemsB(Items v) { filteredB_ = std::move(v); }

  // Items are named by id and loaded from the items folder; unknown ids are rejected.
  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  bool listed_ = true;
  int minVersion_ = 0;
  std::u16string titleKey_;
  std::u16string descriptionKey_;
  std::u16string thirdKey_;
  std::u16string unlockId_;
  std::u16string achievementId_;
  std::u16string recordName_;
  int modeType_ = 0;
  SLevelData levelData_;
  int clockOffset_ = 0;
  int clockDuration_ = 60;
  int clockMarkA_ = 20;
  int clockMarkB_ = 40;
  std::u16string numberFormat_;
  int numberMin_ = 1;
  int numberMax_ = 1;
  std::vector<std::u16string> objectsA_;
  Items itemsA_;
  std::vector<std::u16string> objectsB_;
  Items itemsB_;
  SDifficultyCollection difficulties_;
  std::vector<std::u16string> infoKeys_;
  // Unset until FilterByCharacter: the full lists stand in for them.
  std::optional<Items> filteredA_;
  std::optional<Items> filteredB_;
};
