#pragma once
// The progress store: everything of the current run that outlives a scene change (the
// chosen game definition and difficulty, the day, the kit brought into the shelter, the
// items held there, the run's statistics) and the owner of the save file.
//
// [SECTION] lifecycle and file   [SECTION] run set-up   [SECTION] items and kit
// [SECTION] plain fields         [SECTION] events
//
// The save file's byte format and its safety rules live in framework/save_file.h.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ordered_map.h"
#include "engine/ref.h"
#include "framework/run_statistics.h"

namespace engine {
class Object;
class BinaryWriter;
class BinaryReader;
}  // namespace engine
class GameDefinition;
class SessionManager;
class ItemData;
struct SDifficultyData;

class ProfileStore : public engine::Behaviour {
 public:
  // The save file's name inside the persistent data folder.
  static constexpr std::u16string_view kSaveFileName = u"shelter_save.dat";
  // Suffix of a save that failed its full load: kept for a bug report, never loaded again.
  static constexpr std::u16string_view kRejectedSuffix = u".rejected";
  // The collection clock's length in seconds that the tutorial's timed try restores.
  static constexpr int kDefaultClockDuration = 60;

  // The first store that woke; cleared when it is destroyed.
  static ProfileStore* Instance();

  ProfileStore();
  ~ProfileStore() override;

  // [SECTION] lifecycle and file
  void Awake() override;
  void OnDestroy() override;

  // The file operations below first wait for a save of that file still being written;
  // DeleteSaveFile drops one that has not started.
  // True when the file may stay: no name, no file, or the right version. With
  // deleteOnMismatch a file of another version, an empty file or one whose first value
  // cannot be read is removed.
  bool ValidateSaveFile(bool deleteOnMismatch, std::u16string_view fileName);
  // True when a saved game can be continued (a whole, checked file of this version).
  bool CheckSaveFile();
  void DeleteSaveFile();
  // Serializes the whole game and hands the crash-safe replace of the file to the writer
  // thread (engine/file_write_queue.h); a newer save that comes before the older one has
  // started replaces it. Saved is raised on the main thread once the file is on the disk,
  // and never for a write that failed (that raises SaveFailed); the file that was there before
  // then stays whole. False, with nothing written, without a live session.
  bool Save(SessionManager* session);
  // The save stream of the whole game, as Save writes it.
  void WriteGame(const SessionManager& session, engine::BinaryWriter& writer) const;
  // The stream of the last save that reached the disk (empty before the first); while
  // Saved is raised, the one it reports.
  std::span<const std::uint8_t> get_LastSavedPayload() const;
  // Reads the saved game into the store, the session and the run statistics. Nothing is
  // committed unless the whole file reads and checks; a file that fails is reported,
  // moved aside and false is returned.
  bool LoadAll(SessionManager* session, std::u16string_view fileName);
  // The full path of the save file (persistent folder + kSaveFileName).
  const std::filesystem::path& get_SavePath() const { return savePath_; }
  SessionManager* get_Session();
  bool IsReady() const { return true; }

  // [SECTION] run set-up
  void ClearRunData();
  void NewGame(bool playerInShelter, bool runContinues, int itemCount, int characterCount, int supplyBCount,
               int supplyACount);
  void FillKitFromDefinition(bool playerInShelter, bool runContinues, bool random);
  void ApplyDifficultyStart();
  SDifficultyData GetDifficultyData() const;
  void StockShelterFromKit();
  void SetClockOverride(int offset, int duration);
  int get_ClockOffset() const;
  int get_ClockDuration() const;
  int get_ClockMarkA() const;
  int get_ClockMarkB() const;
  engine::Object* GetPlayerPrefab() const;
  // The pair of ints a new game of modes 2 and 3 takes from its difficulty record: the
  // collection clock's offset and duration, so it is the clock override under the
  // menu's name (the clock reads them from here while either is above 0).
  void SetIntRange(int first, int second) { SetClockOverride(first, second); }
  int get_IntRangeFirst() const { return clockOffset_; }
  int get_IntRangeSecond() const { return clockDuration_; }
  // Forwards the end state of the game to the run statistics.
  void RecordEndState(bool a, bool b, bool c, bool d, int e, int f);

  // [SECTION] items and kit (names compare by ordinal equality)
  void AddItem(std::u16string_view name, int count, bool silent);
  bool RemoveItem(std::u16string_view name, bool recordUsed);
  bool HasItem(std::u16string_view name, bool includeEventCharacter);
  int CountItem(std::u16string_view name) const;
  int CountItems(bool excludeSupplies) const;
  // Catalogue entry of a held item, or null. Lent for the length of the call.
  ItemData* GetItemDefinition(std::u16string_view name);
  // Removes and answers one held item drawn at random; nothing when none is held.
  std::optional<std::u16string> RemoveRandomItem();
  void ClearItems();
  bool IsUsedItem(std::u16string_view name) const;
  ItemData* GetUsedItemDefinition(std::u16string_view name);
  bool AddUsedItem(std::u16string_view name, int count);
  bool ClearUsedItem(std::u16string_view name);
  bool HasUsedState(std::u16string_view name);
  void AddDrawnItemsFirst(std::u16string_view name, int count);
  void AddDrawnItemsSecond(std::u16string_view name, int count);
  // An expedition's lost item: takes one copy of it out of what the group has, the items
  // held in the shelter first, else what the away member carries (where HasItem with the
  // away member looks). True when a copy was taken. Supplies are stocks, never taken here.
  bool TakeItem(std::u16string_view name);
  // Counts `count` more copies of the item as taken out of the group for the run's record
  // (GetItemCount); the count goes with the run data, and is not part of the save file.
  void AddItemCount(std::u16string_view name, int count);
  int GetItemCount(std::u16string_view name) const;

  int CountInKit(std::u16string_view name) const;
  bool KitContains(std::u16string_view name) const { return CountInKit(name) > 0; }
  bool HasRequiredKit() const;
  // Each requirement name must appear in the kit at least as often as in the list.
  static bool KitCoversRequirements(const std::vector<ItemData*>& requirements,
                                    const std::vector<std::u16string>& kit);

  // [SECTION] plain fields
  bool get_ContinueSaved() const { return continueSaved_; }
  void set_ContinueSaved(bool value) { continueSaved_ = value, continueSet_ = true; }
  bool get_ContinueSet() const { return continueSet_; }
  void set_ContinueSet(bool value) { continueSet_ = value; }
  int get_Phase() const { return phase_; }
  void set_Phase(int value) { phase_ = value; }
  // The definition being played (a loaded asset, shared with the resource cache, or the
  // blank one a continued game creates). Lent for the length of the call.
  GameDefinition* get_GameDefinition() const { return gameDefinition_.get(); }
  void set_GameDefinition(std::shared_ptr<GameDefinition> definition) { gameDefinition_ = std::move(definition); }
  // 0 none, 1 easy, 2 normal, 3 hard.
  int get_Difficulty() const { return difficulty_; }
  void set_Difficulty(int value) { difficulty_ = value; }
  int get_PlayerCharacter() const { return playerCharacter_; }
  void set_PlayerCharacter(int value) { playerCharacter_ = value; }
  engine::Object* get_PlayerPrefabOverride() const { return playerPrefabOverride_.get(); }
  void set_PlayerPrefabOverride(engine::Object* prefab) { playerPrefabOverride_ = prefab; }
  bool get_ClockOverride() const { return clockOverride_; }
  void set_ClockOverride(bool value) { clockOverride_ = value; }
  bool get_PlayerInShelter() const { return playerInShelter_; }
  void set_PlayerInShelter(bool value) { playerInShelter_ = value; }
  bool get_RunContinues() const { return runContinues_; }
  void set_RunContinues(bool value) { runContinues_ = value; }
  int get_Day() const { return day_; }
  // Also copies the day into the run statistics.
  void set_Day(int day);
  std::u16string get_DayText() const;
  float get_CollectionTime() const { return collectionTime_; }
  void set_CollectionTime(float value) { collectionTime_ = value; }
  // Kit slots; an empty text is an empty slot (matches no name). No kit and an empty kit
  // are the same to every reader.
  const std::vector<std::u16string>& get_Kit() const { return kit_; }
  void set_Kit(std::vector<std::u16string> kit) { kit_ = std::move(kit); }
  int get_KitLength() const { return static_cast<int>(kit_.size()); }
  const std::vector<std::u16string>& get_Items() const { return items_; }
  void set_Items(std::vector<std::u16string> items) { items_ = std::move(items); }
  const std::vector<std::u16string>& get_PromptedItems() const { return promptedItems_; }
  void set_PromptedItems(std::vector<std::u16string> items) { promptedItems_ = std::move(items); }
  const std::vector<std::u16string>& get_UsedItems() const { return usedItems_; }
  const std::vector<std::u16string>& get_DrawnItemsFirst() const { return drawnItemsFirst_; }
  const std::vector<std::u16string>& get_DrawnItemsSecond() const { return drawnItemsSecond_; }
  int get_DrawnSupplyA() const { return drawnSupplyA_; }
  void set_DrawnSupplyA(int value) { drawnSupplyA_ = value; }
  int get_DrawnSupplyB() const { return drawnSupplyB_; }
  void set_DrawnSupplyB(int value) { drawnSupplyB_ = value; }
  const std::u16string& get_Text1() const { return texts_[0]; }
  const std::u16string& get_Text2() const { return texts_[1]; }
  const std::u16string& get_Text3() const { return texts_[2]; }
  const std::u16string& get_Text4() const { return texts_[3]; }
  const std::u16string& get_Text5() const { return texts_[4]; }
  void set_Text1(std::u16string value) { texts_[0] = std::move(value); }
  void set_Text2(std::u16string value) { texts_[1] = std::move(value); }
  void set_Text3(std::u16string value) { texts_[2] = std::move(value); }
  void set_Text4(std::u16string value) { texts_[3] = std::move(value); }
  void set_Text5(std::u16string value) { texts_[4] = std::move(value); }
  const std::u16string& get_ExtraEventsFolder() const { return extraEventsFolder_; }
  void set_ExtraEventsFolder(std::u16string value) { extraEventsFolder_ = std::move(value); }
  RunStatistics& get_RunStatistics() { return *runStatistics_; }
  const RunStatistics& get_RunStatistics() const { return *runStatistics_; }

  // [SECTION] events
  // Raised with the save path after every save that reached the disk. The raise comes
  // from the frame loop once the writer thread is done, not from inside Save.
  engine::Event<const std::filesystem::path&>& get_Saved() { return saved_; }
  // Raised with the save path and the reason after every save that failed (also logged):
  // at once when nothing could be serialized, from the frame loop when the writer thread
  // reports a failed write.
  engine::Event<const std::filesystem::path&, const std::string&>& get_SaveFailed() { return saveFailed_; }
  // Screens listen to it; the store never raises it.
  engine::Event<>& get_Notice() { return notice_; }

  // The store's own rows of the save stream: the head goes before the session block
  // (version excluded), the tail after it.
  void WriteHead(engine::BinaryWriter& writer) const;
  void WriteTail(engine::BinaryWriter& writer) const;

  // [SECTION] Collection phase (first share; the new game draws it): the character
  // variant, 1 or 2.
  int get_Variant() const { return variant_; }
  void set_Variant(int value) { variant_ = value; }

 private:
  int variant_ = 1;
  // The rows a load reads, staged here and committed only when the whole file has read.
  struct SavedRows;
  static bool ReadHead(engine::BinaryReader& reader, SavedRows& rows);

  static bool ReadTail(engine::BinaryReader& reader, SavedRows& rows);

  bool IsSupplyName(std::u16string_view name) const;
  bool IsCharacterName(std::u16string_view name) const;
  void ShowNamedObject(std::u16string_view name, bool show);

  bool continueSaved_ = false;
  bool continueSet_ = false;
  int phase_ = 0;
  std::shared_ptr<GameDefinition> gameDefinition_;
  int difficulty_ = 0;
  int playerCharacter_ = 1;
  engine::Ref<engine::Object> playerPrefabOverride_;
  int clockOffset_ = 0;
  int clockDuration_ = 60;
  int clockMarkA_ = 20;
  int clockMarkB_ = 40;
  bool clockOverride_ = false;
  bool playerInShelter_ = false;
  bool runContinues_ = false;
  int day_ = 1;
  float collectionTime_ = 0.0f;
  std::vector<std::u16string> kit_;
  std::vector<std::u16string> items_;
  std::vector<std::u16string> promptedItems_;
  std::vector<std::u16string> usedItems_;
  std::vector<std::u16string> drawnItemsFirst_;
  std::vector<std::u16string> drawnItemsSecond_;
  int drawnSupplyA_ = 0;
  int drawnSupplyB_ = 0;
  // Copies taken out of the group per item (AddItemCount), in the order first counted.
  engine::OrderedMap<std::u16string, int> itemCounts_;
  std::u16string texts_[5];
  std::u16string extraEventsFolder_;
  std::filesystem::path savePath_;
  // The whole file of the last save that reached the disk.
  std::vector<std::uint8_t> lastSaved_;
  std::unique_ptr<RunStatistics> runStatistics_;
  engine::Event<const std::filesystem::path&> saved_;
  engine::Event<const std::filesystem::path&, const std::string&> saveFailed_;
  engine::Event<> notice_;
  engine::Ref<SessionManager> session_;
};
