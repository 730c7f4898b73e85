/*
 * Holds the state of a run (definition, difficulty, day, kit, items, clock) and writes it to and
 * restores it from the save file. NewGame or FillKitFromDefinition fills the kit, and
 * StockShelterFromKit turns it into the item list. Save serializes at once and leaves the disk
 * work to a write queue; LoadAll reads everything into staged rows before it changes live state.
 * Item methods look names up in the session's catalogue and keep scene objects in step with the
 * lists. File checks wait for pending writes to the same path first.
 */
#include "framework/profile_store.h"

#include <algorithm>
#include <utility>

#include "engine/application.h"
#include "engine/binary_stream.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/file_write_queue.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/save_file.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "simulation/event_manager.h"
#include "simulation/character_stats.h"
#include "simulation/s_difficulty_collection.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "simulation/supplies_manager.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// The store that Instance returns. Awake sets it, and both OnDestroy and the destructor clear it,
// each only when it still points to the store that is going away.
ProfileStore* gInstance = nullptr;

int Count(const std::vector<std::u16string>& list, std::u16string_view name) {
  return static_cast<int>(std::count(list.begin(), list.end(), name));
}

// An empty name would give the data folder itself, which is why ValidateSaveFile and LoadAll turn
// empty names away before calling this.
std::filesystem::path PathFor(std::u16string_view fileName) {
  std::filesystem::path path = engine::Application::persistentDataPath();
  path /= std::filesystem::path(std::u16string(fileName));
  return path;
}

}  // namespace

// Staging area for LoadAll: one member for each value that ReadHead and ReadTail read. Nothing
// here reaches the store until the whole file has been accepted.
struct ProfileStore::SavedRows {
  std::u16string titleKey;
  std::u16string descriptionKey;
  int modeType = 0;
  int difficulty = 0;
  bool playerInShelter = false;
  bool runContinues = false;
  int day = 1;
  std::vector<std::u16string> kit;
  std::vector<std::u16string> items;
  std::vector<std::u16string> promptedItems;
  std::vector<std::u16string> usedItems;
  std::vector<std::u16string> drawnItemsFirst;
  std::vector<std::u16string> drawnItemsSecond;
  int drawnSupplyA = 0;
  int drawnSupplyB = 0;
  std::u16string texts[5];
  std::u16string extraEventsFolder;
  float collectionTime = 0.0f;
  RunStatistics statistics;
};

ProfileStore* ProfileStore::Instance() { return gInstance; }

ProfileStore::ProfileStore() : runStatistics_(std::make_unique<RunStatistics>()) {}

ProfileStore::~ProfileStore() {
  if (gInstance == this) gInstance = nullptr;
}

// [SECTION] lifecycle and file

void ProfileStore::Awake() {
  savePath_ = PathFor(kSaveFileName);
  runStatistics_ = std::make_unique<RunStatistics>();
  // The first living store wins and survives scene changes; a later one destroys its own object.
  // An instance already marked destroyed does not count, so a new store can take over from it.
  if (gInstance != nullptr && !gInstance->isDestroyed()) {
    engine::Object::Destroy(gameObject());
  } else {
    gInstance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  // Clears an unusable save away at start-up, before anything tries to continue it.
  ValidateSaveFile(true, kSaveFileName);
}

void ProfileStore::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

namespace {

// Takes a save that cannot be used out of the way: a damaged one is moved aside for a bug
// report, a foreign or unreadable one is removed. Either way the log says what became of
// it, since the player's game is gone from the menu.
void DiscardUnusableSave(const std::filesystem::path& path, SaveFile::Status status) {
  // An Ok status means the file itself was readable, so the only reason left for rejecting it is
  // its version.
  const std::string why =
      status == SaveFile::Status::Ok ? std::string("of another version") : std::string(SaveFile::StatusName(status));
  if (status == SaveFile::Status::BadLength || status == SaveFile::Status::BadChecksum) {
    // Damaged rather than foreign: keep it for a bug report.
    std::filesystem::path aside = path;
    aside += std::filesystem::path(std::u16string(ProfileStore::kRejectedSuffix));
    if (SaveFile::MoveAside(path, ProfileStore::kRejectedSuffix)) {
      engine::Debug::LogWarning("save file rejected (" + why + "); moved aside to " + aside.string());
    } else {
      engine::Debug::LogWarning("save file rejected (" + why + "); removed");
    }
  } else if (engine::RemoveFile(path)) {
    engine::Debug::LogWarning("save file rejected (" + why + "); removed " + path.string());
  } else {
    engine::Debug::LogError("save file rejected (" + why + ") but could not be removed: " + path.string());
  }
}

}  // namespace

// True means nothing stands in the way: there is no file, or its version matches. CheckSaveFile
// asks a different question and answers false for a missing file. With deleteOnMismatch unset, a
// bad file is reported but left in place.
bool ProfileStore::ValidateSaveFile(bool deleteOnMismatch, std::u16string_view fileName) {
  if (fileName.empty()) return true;
  const auto path = PathFor(fileName);
  // A queued write may still be replacing this file, so it has to finish before the version is
  // read.
  engine::FileWriteQueue::Wait(path);
  SaveFile::Status status = SaveFile::Status::Ok;
  const auto version = SaveFile::ReadVersion(path, &status);
  if (status == SaveFile::Status::Missing) return true;
  if (version && *version == SettingsManager::SaveVersion) return true;
  if (deleteOnMismatch) DiscardUnusableSave(path, status);
  return false;
}

// True only when there is a save that can be continued. An unusable one is discarded on the way,
// so a later call finds it missing.
bool ProfileStore::CheckSaveFile() {
  if (savePath_.empty()) return false;
  engine::FileWriteQueue::Wait(savePath_);
  SaveFile::Status status = SaveFile::Status::Ok;
  const auto version = SaveFile::ReadVersion(savePath_, &status);
  if (status == SaveFile::Status::Missing) return false;
  if (version && *version == SettingsManager::SaveVersion) return true;
  DiscardUnusableSave(savePath_, status);
  return false;
}

void ProfileStore::DeleteSaveFile() {
  if (savePath_.empty()) return;
  // A save still on its way to the disk would bring the file back after the delete.
  engine::FileWriteQueue::Cancel(savePath_);
  // Waiting after the cancel covers a write that is already under way; the file is removed only
  // once that has ended.
  engine::FileWriteQueue::Wait(savePath_);
  engine::RemoveFile(savePath_);
}

// True means the save was handed to the writer, not that it is on the disk. Failures arrive in two
// ways: a missing session or path raises saveFailed_ before this returns false, while a disk error
// raises it later, after true was returned.
bool ProfileStore::Save(SessionManager* session) {
  if (session == nullptr || session->isDestroyed() || savePath_.empty()) {
    const std::string why = "no live session or no save path";
    engine::Debug::LogWarning("the game was not saved: " + why);
    saveFailed_.Invoke(savePath_, why);
    return false;
  }
  engine::BinaryWriter writer;
  WriteGame(*session, writer);
  // The frame only serializes; the write and its fsyncs go to the writer thread. The file
  // is replaced in one step rather than deleted and rewritten, so a crash mid-save keeps
  // the previous day. Saved is raised when the bytes are on the disk, on the main thread
  // at the start of a later frame, not here: listeners hear of a save that is durable.
  engine::FileWriteQueue::Submit(
      savePath_, SaveFile::Wrap(writer.data()),
      [self = engine::Ref<ProfileStore>(this)](std::error_code error, std::vector<std::uint8_t>& written) {
        // The store may have been destroyed while the write was running. The reference then gives
        // null, and only the error log remains to be done.
        ProfileStore* store = self.get();
        if (error) {
          engine::Debug::LogError("saving the game failed: " + error.message());
          if (store != nullptr) store->saveFailed_.Invoke(store->savePath_, error.message());
          return;
        }
        if (store == nullptr) return;
        // Keeps the bytes with their file header; get_LastSavedPayload cuts it off.
        store->lastSaved_ = std::move(written);
        store->saved_.Invoke(store->savePath_);
      });
  return true;
}

// The order is the file format: version, store head, session, store tail. LoadAll reads in the
// same order, so a change here needs the same change there, and a new SaveVersion to turn older
// files away.
void ProfileStore::WriteGame(const SessionManager& session, engine::BinaryWriter& writer) const {
  writer.WriteInt32(SettingsManager::SaveVersion);
  WriteHead(writer);
  session.Save(writer);
  WriteTail(writer);
}

std::span<const std::uint8_t> ProfileStore::get_LastSavedPayload() const {
  // Before the first completed save the buffer is empty, and taking a subspan past its end would
  // be undefined.
  if (lastSaved_.size() < SaveFile::kHeaderSize) return {};
  return std::span<const std::uint8_t>(lastSaved_).subspan(SaveFile::kHeaderSize);
}

// Restores a run in full or not at all. A null session or an empty name returns before the file is
// touched; later failures go through reject, which also clears continueSaved_.
bool ProfileStore::LoadAll(SessionManager* session, std::u16string_view fileName) {
  if (session == nullptr || session->isDestroyed() || fileName.empty()) return false;
  const auto path = PathFor(fileName);
  engine::FileWriteQueue::Wait(path);
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> payload;
  const SaveFile::Status status = SaveFile::Read(path, bytes, payload);
  // With no file there is nothing to move. A file that exists is moved aside even if it is intact
  // but has the wrong version or bad values.
  auto reject = [&](std::string_view why) {
    if (status == SaveFile::Status::Missing) {
      engine::Debug::LogError("the saved game cannot be continued (" + std::string(why) + ")");
    } else {
      const bool kept = SaveFile::MoveAside(path, kRejectedSuffix);
      engine::Debug::LogError("the saved game cannot be continued (" + std::string(why) + "); " +
                              (kept ? "it is moved aside" : "it is removed"));
    }
    continueSaved_ = false;
    return false;
  };
  if (status != SaveFile::Status::Ok) return reject(SaveFile::StatusName(status));

  engine::BinaryReader reader(payload);
  const auto version = reader.ReadInt32();
  if (!version || *version != SettingsManager::SaveVersion) return reject("version");

  // The whole stream is read and checked once, into staged rows and blocks: nothing live
  // is touched unless every value of every block reads, and then nothing is read again.
  SavedRows rows;
  // Starts from a copy because the statistics' Read appends to the names already held. A failed
  // load then leaves the live record as it was.
  rows.statistics = *runStatistics_;
  SessionManager::SavedSession saved;
  // The blocks are read in file order and the chain stops at the first failure. AtEnd also rejects
  // a file with bytes left over, which would mean that writer and reader disagree on the layout.
  if (!ReadHead(reader, rows) || !SessionManager::ReadSaved(reader, saved) || !ReadTail(reader, rows) ||
      !reader.AtEnd()) {
    return reject("values");
  }
  // The store's rows go in before the fresh journal, which takes the extra events folder
  // from them. The saved keys go into a definition of the store's own, never into a
  // shared asset.
  gameDefinition_ = gameDefinition_ != nullptr ? std::make_shared<GameDefinition>(*gameDefinition_)
                                               : std::make_shared<GameDefinition>();
  gameDefinition_->set_TitleKey(rows.titleKey);
  gameDefinition_->set_DescriptionKey(rows.descriptionKey);
  gameDefinition_->set_ModeType(rows.modeType);
  difficulty_ = rows.difficulty;
  playerInShelter_ = rows.playerInShelter;
  runContinues_ = rows.runContinues;
  day_ = rows.day;
  kit_ = std::move(rows.kit);
  // A continued game appends to the lists (the menu emptied them before).
  auto append = [](std::vector<std::u16string>& to, std::vector<std::u16string>& from) {
    for (auto& name : from) to.push_back(std::move(name));
  };
  // Only these five lists are appended to; the kit and the single values are replaced. Loading
  // over lists that were not emptied would therefore repeat their items.
  append(items_, rows.items);
  append(promptedItems_, rows.promptedItems);
  append(usedItems_, rows.usedItems);
  append(drawnItemsFirst_, rows.drawnItemsFirst);
  append(drawnItemsSecond_, rows.drawnItemsSecond);
  drawnSupplyA_ = rows.drawnSupplyA;
  drawnSupplyB_ = rows.drawnSupplyB;
  for (int i = 0; i < 5; ++i) texts_[i] = std::move(rows.texts[i]);
  extraEventsFolder_ = std::move(rows.extraEventsFolder);
  // The fresh journal has to be started before the saved session state is applied, or it would
  // replace what was just restored.
  session->get_Events().StartNewJournal();
  session->ApplySaved(std::move(saved));
  collectionTime_ = rows.collectionTime;
  *runStatistics_ = std::move(rows.statistics);
  return true;
}

// Keeps the session between calls and asks the service locator again once the cached one, or its
// game object, is gone. The result can still be null, so callers check it.
SessionManager* ProfileStore::get_Session() {
  if (auto* cached = session_.get(); cached != nullptr && cached->gameObject() != nullptr) return cached;
  session_ = ServiceLocator::Get<SessionManager>();
  return session_.get();
}

// [SECTION] save rows of the store

void ProfileStore::WriteHead(engine::BinaryWriter& writer) const {
  if (gameDefinition_ != nullptr) {
    gameDefinition_->WriteSave(writer);
  } else {
    // Without a definition, two empty texts and a zero take the places of title key, description
    // key and mode type, so that the values after them stay aligned for ReadHead.
    writer.WriteText(u"");
    writer.WriteText(u"");
    writer.WriteInt32(0);
  }
  writer.WriteInt32(difficulty_);
  writer.WriteBool(playerInShelter_);
  writer.WriteBool(runContinues_);
  writer.WriteInt32(day_);
  SaveFile::WriteTextList(writer, kit_);
  SaveFile::WriteTextList(writer, items_);
  SaveFile::WriteTextList(writer, promptedItems_);
  SaveFile::WriteTextList(writer, usedItems_);
  SaveFile::WriteTextList(writer, drawnItemsFirst_);
  SaveFile::WriteTextList(writer, drawnItemsSecond_);
  writer.WriteInt32(drawnSupplyA_);
  writer.WriteInt32(drawnSupplyB_);
  for (const auto& text : texts_) writer.WriteText(text);
  writer.WriteText(extraEventsFolder_);
}

// Reads exactly what WriteHead wrote, in the same order. The value_or defaults merely keep the
// rows filled; it is the failed() checks that reject a short or damaged stream.
bool ProfileStore::ReadHead(engine::BinaryReader& reader, SavedRows& rows) {
  constexpr auto kText = SaveFile::kMaxTextUnits;
  rows.titleKey = reader.ReadText(kText).value_or(u"");
  rows.descriptionKey = reader.ReadText(kText).value_or(u"");
  rows.modeType = reader.ReadInt32().value_or(0);
  rows.difficulty = reader.ReadInt32().value_or(0);
  rows.playerInShelter = reader.ReadBool().value_or(false);
  rows.runContinues = reader.ReadBool().value_or(false);
  rows.day = reader.ReadInt32().value_or(1);
  // Checked before the range test, because a failed read would leave day at its default of 1 and
  // pass it.
  if (reader.failed()) return false;
  // Days start at 1 and grow by one a night: another day was not saved by a game, and the
  // nights that follow would count it past an int's end.
  if (rows.day < 1 || rows.day > CharacterStats::kMaxSavedCounter) return false;
  if (!SaveFile::ReadTextList(reader, rows.kit) || !SaveFile::ReadTextList(reader, rows.items) ||
      !SaveFile::ReadTextList(reader, rows.promptedItems) || !SaveFile::ReadTextList(reader, rows.usedItems) ||
      !SaveFile::ReadTextList(reader, rows.drawnItemsFirst) ||
      !SaveFile::ReadTextList(reader, rows.drawnItemsSecond)) {
    return false;
  }
  rows.drawnSupplyA = reader.ReadInt32().value_or(0);
  rows.drawnSupplyB = reader.ReadInt32().value_or(0);
  for (auto& text : rows.texts) text = reader.ReadText(kText).value_or(u"");
  rows.extraEventsFolder = reader.ReadText(kText).value_or(u"");
  return !reader.failed();
}

void ProfileStore::WriteTail(engine::BinaryWriter& writer) const {
  writer.WriteFloat(collectionTime_);
  runStatistics_->Write(writer);
}

bool ProfileStore::ReadTail(engine::BinaryReader& reader, SavedRows& rows) {
  rows.collectionTime = reader.ReadFloat().value_or(0.0f);
  if (reader.failed()) return false;
  // Appends the saved marked names to the ones already held, as the record's own read does.
  return rows.statistics.Read(reader);
}

// [SECTION] run set-up

void ProfileStore::ClearRunData() {
  // Puts the run's values back to their starting state. The statistics record, the cached session
  // and the last saved bytes are not touched.
  gameDefinition_.reset();
  playerPrefabOverride_.reset();
  clockOffset_ = 0;
  // The same 60, 20 and 40 that the clock getters answer when there is neither an override nor a
  // definition.
  clockDuration_ = 60;
  clockMarkA_ = 20;
  clockMarkB_ = 40;
  clockOverride_ = false;
  difficulty_ = 0;
  playerCharacter_ = 1;
  extraEventsFolder_.clear();
  for (auto& text : texts_) text.clear();
  playerInShelter_ = false;
  runContinues_ = false;
  day_ = 1;
  kit_.clear();
  items_.clear();
  promptedItems_.clear();
  usedItems_.clear();
  drawnItemsFirst_.clear();
  drawnItemsSecond_.clear();
  continueSaved_ = false;
  collectionTime_ = 0.0f;
  drawnSupplyA_ = 0;
  drawnSupplyB_ = 0;
  itemCounts_.clear();
}

// Sets the run's flags and draws a random kit. Its slots are ordered: supply A, supply B, items,
// characters. With 2 A, 1 B and 3 items asked for but only 2 available, slots 0 to 2 hold
// supplies, 3 and 4 items, 5 stays empty, and characters start at 6.
void ProfileStore::NewGame(bool playerInShelter, bool runContinues, int itemCount, int characterCount,
                           int supplyBCount, int supplyACount) {
  playerInShelter_ = playerInShelter;
  runContinues_ = runContinues;
  std::vector<std::u16string> characters;
  std::vector<std::u16string> items;
  if (gameDefinition_ != nullptr) {
    for (const auto& entry : gameDefinition_->get_FilteredItemsA()) {
      if (entry == nullptr || entry->isDestroyed()) continue;
      // A non-zero character number makes the entry a character whether or not it is pickable;
      // other entries need to be pickable to be drawn.
      if (entry->get_CharacterNumber() != 0) {
        characters.push_back(entry->get_Id());
      } else if (entry->get_IsPickable()) {
        items.push_back(entry->get_Id());
      }
    }
  }
  // Negative counts are taken as zero here, matching the loops below, which do not run for them.
  // The slots written can thus never exceed the length.
  const int length = std::max(0, itemCount) + std::max(0, characterCount) + std::max(0, supplyBCount) +
                     std::max(0, supplyACount);
  kit_.assign(static_cast<std::size_t>(length), std::u16string());
  std::size_t slot = 0;
  for (int i = 0; i < supplyACount; ++i) kit_[slot++] = std::u16string(sim_names::kSupplyAItemName);
  for (int i = 0; i < supplyBCount; ++i) kit_[slot++] = std::u16string(sim_names::kSupplyBItemName);
  auto drawInto = [&](std::vector<std::u16string>& candidates, int count) {
    // Draws without replacement: a chosen candidate is erased, so it can come up again only if the
    // list holds it twice. The loop ends early when the list runs out.
    for (int i = 0; i < count && !candidates.empty(); ++i) {
      const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
      kit_[slot++] = candidates[static_cast<std::size_t>(index)];
      candidates.erase(candidates.begin() + index);
    }
  };
  // Unfilled slots of a list that ran out stay empty and sit where the list would be.
  const std::size_t itemsEnd = slot + static_cast<std::size_t>(std::max(0, itemCount));
  drawInto(items, itemCount);
  // Skips the slots the items left empty, so the characters always start at the same place for the
  // same counts.
  slot = std::max(slot, itemsEnd);
  const std::u16string_view playerName =
      engine::Random::Range(0, 2) == 0 ? sim_names::kCharacterName1 : sim_names::kCharacterName2;
  playerCharacter_ = playerName == sim_names::kCharacterName1 ? 1 : 2;
  // The player's own character is already in the run, so it must not be drawn as a companion as
  // well.
  characters.erase(std::remove(characters.begin(), characters.end(), playerName), characters.end());
  drawInto(characters, characterCount);
}

void ProfileStore::FillKitFromDefinition(bool playerInShelter, bool runContinues, bool random) {
  playerInShelter_ = playerInShelter;
  runContinues_ = runContinues;
  if (gameDefinition_ == nullptr) return;
  const auto& entries = gameDefinition_->get_FilteredItemsA();
  if (!random) {
    // The kit's present size sets the limit: no slot is added, and surplus entries are ignored.
    // Entry i goes to slot i, and a missing or destroyed entry leaves its slot as it was.
    for (std::size_t i = 0; i < kit_.size() && i < entries.size(); ++i) {
      if (entries[i] != nullptr && !entries[i]->isDestroyed()) kit_[i] = entries[i]->get_Id();
    }
    return;
  }
  std::vector<std::u16string> pool;
  for (const auto& entry : entries) {
    if (entry != nullptr && !entry->isDestroyed()) pool.push_back(entry->get_Id());
  }
  // Every slot is overwritten until the pool is empty; slots after that keep their former content.
  // Entries are drawn without replacement.
  for (auto& slot : kit_) {
    if (pool.empty()) break;
    const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
    slot = pool[static_cast<std::size_t>(index)];
    pool.erase(pool.begin() + index);
  }
}

// Difficulties 1 to 3 select a data set of the definition. Any other value, including the 0 set by
// ClearRunData, gives default data.
SDifficultyData ProfileStore::GetDifficultyData() const {
  if (gameDefinition_ == nullptr) return SDifficultyData{};
  const SDifficultyCollection& all = gameDefinition_->get_Difficulties();
  switch (difficulty_) {
    case 1: return all.get_Easy();
    case 2: return all.get_Normal();
    case 3: return all.get_Hard();
    default: return SDifficultyData{};
  }
}

void ProfileStore::ApplyDifficultyStart() {
  const SDifficultyData data = GetDifficultyData();
  // Keeps the start day at 1 or above, as ReadHead rejects a saved day below 1. A start day of 0
  // becomes 1.
  set_Day(std::clamp(data.get_StartDay(), 1, 99999));
  const auto& startKit = data.get_StartKit();
  // A kit that already has slots, even empty ones, is kept; the starting kit fills in only when
  // there are none.
  if (!startKit.empty() && kit_.empty()) kit_ = startKit;
}

void ProfileStore::StockShelterFromKit() {
  auto* settings = SettingsManager::Instance();
  if (settings != nullptr) {
    // Replaces the keys in texts_ with their texts in the current language. GetText returns its
    // argument when it finds nothing, so an entry without a translation stays as it is.
    for (int i : {1, 2, 3, 4, 0}) texts_[i] = settings->get_Localization().GetText(texts_[i]);
  }
  items_.clear();
  usedItems_.clear();
  // The silent flag keeps supplies from being added to the supplies manager, and AddItem does not
  // list characters, so only ordinary items of the kit end up in items_.
  for (const auto& name : kit_) AddItem(name, 1, true);
}

void ProfileStore::SetClockOverride(int offset, int duration) {
  clockOffset_ = offset;
  clockDuration_ = duration;
  // One positive value is enough to override both: offset 0 with duration 90 counts, and 0 with 0
  // returns control to the definition.
  clockOverride_ = offset > 0 || duration > 0;
}

int ProfileStore::get_ClockOffset() const {
  // An override comes first, then the definition, then a fixed default. The other three clock
  // getters follow the same order.
  if (clockOverride_ || gameDefinition_ == nullptr) return clockOverride_ ? clockOffset_ : 0;
  return gameDefinition_->get_ClockOffset();
}
int ProfileStore::get_ClockDuration() const {
  if (clockOverride_ || gameDefinition_ == nullptr) return clockOverride_ ? clockDuration_ : 60;
  return gameDefinition_->get_ClockDuration();
}
int ProfileStore::get_ClockMarkA() const {
  if (clockOverride_ || gameDefinition_ == nullptr) return clockOverride_ ? clockMarkA_ : 20;
  return gameDefinition_->get_ClockMarkA();
}
int ProfileStore::get_ClockMarkB() const {
  if (clockOverride_ || gameDefinition_ == nullptr) return clockOverride_ ? clockMarkB_ : 40;
  return gameDefinition_->get_ClockMarkB();
}

engine::Object* ProfileStore::GetPlayerPrefab() const {
  // An explicit override wins even without a definition. Otherwise character 2 selects the second
  // prefab and any other number the first.
  if (auto* prefab = playerPrefabOverride_.get()) return prefab;
  if (gameDefinition_ == nullptr) return nullptr;
  const SLevelData& level = gameDefinition_->get_LevelData();
  return playerCharacter_ == 2 ? level.get_PlayerPrefabTwo() : level.get_PlayerPrefabOne();
}

void ProfileStore::RecordEndState(bool a, bool b, bool c, bool d, int e, int f) {
  runStatistics_->Init(a, b, c, d, e, f);
}

void ProfileStore::set_Day(int day) {
  day_ = day;
  // The statistics keep their own copy of the day, so day changes during a run should go through
  // here to keep the two equal.
  runStatistics_->set_Day(day);
}

std::u16string ProfileStore::get_DayText() const { return engine::ToUtf16(std::to_string(day_)); }

// [SECTION] items and kit

bool ProfileStore::IsSupplyName(std::u16string_view name) const {
  return name == sim_names::kSupplyAItemName || name == sim_names::kSupplyBItemName;
}

bool ProfileStore::IsCharacterName(std::u16string_view name) const {
  return std::find(sim_names::kFamilyNames.begin(), sim_names::kFamilyNames.end(), name) !=
         sim_names::kFamilyNames.end();
}

void ProfileStore::ShowNamedObject(std::u16string_view name, bool show) {
  if (auto* session = get_Session()) session->SetObjectShownByName(name, show, nullptr);
}

namespace {
ItemData* FindItem(SessionManager* session, std::u16string_view name) {
  // Null for a missing session, a missing catalogue or an unknown name; callers need just the one
  // check.
  if (session == nullptr) return nullptr;
  auto* catalogue = session->get_ObjectRegistry();
  return catalogue != nullptr ? catalogue->FindByName(name) : nullptr;
}
}  // namespace

// Sorts by the catalogue's id: supplies go to the supplies manager, characters are not stored, and
// other items enter items_ once per count. Unknown names change nothing.
void ProfileStore::AddItem(std::u16string_view name, int count, bool silent) {
  SessionManager* session = get_Session();
  ItemData* entry = FindItem(session, name);
  if (entry == nullptr) return;
  const std::u16string& id = entry->get_Id();
  if (id == sim_names::kSupplyAItemName || id == sim_names::kSupplyBItemName) {
    if (!silent) {
      if (id == sim_names::kSupplyAItemName) {
        session->get_Supplies().AddSupplies(count, 0);
      } else {
        session->get_Supplies().AddSupplies(0, count);
      }
    }
  } else if (!IsCharacterName(id)) {
    for (int i = 0; i < count; ++i) items_.push_back(id);
  }
  // Getting an item again ends one used record of it and hides its used object.
  ClearUsedItem(name);
}

// Supply names report success without any change here, because items_ is not where AddItem keeps
// them. For other names one copy is removed, and false means that none could be.
bool ProfileStore::RemoveItem(std::u16string_view name, bool recordUsed) {
  if (IsSupplyName(name)) return true;
  if (!HasItem(name, false)) return false;
  auto it = std::find(items_.begin(), items_.end(), name);
  if (it == items_.end()) return false;
  // Recorded only for items whose catalogue entry names a used object, since there is nothing to
  // show for the rest.
  if (recordUsed && HasUsedState(name)) usedItems_.emplace_back(name);
  // The view may point into the very element that is about to be erased, so the name is copied
  // first.
  const std::u16string kept(name);
  items_.erase(it);
  // The object stays visible while another copy is held and is hidden with the last one.
  if (get_Session() != nullptr) ShowNamedObject(kept, HasItem(kept, false));
  return true;
}

// Looks in the store first and, if asked, in what the away member carries.
bool ProfileStore::HasItem(std::u16string_view name, bool includeEventCharacter) {
  bool result = CountItem(name) > 0;
  SessionManager* session = get_Session();
  if (!result && includeEventCharacter && session != nullptr) {
    const CharacterStats* character = session->get_Events().get_AwayMember();
    result = character != nullptr && character->HasCarriedItem(name);
  }
  // The reserved item counts as absent while the supplies manager has a pending character, however
  // many are held. RemoveItem asks here, so it refuses the item during that time too.
  if (name == sim_names::kReservedItemName && session != nullptr) {
    if (session->get_Supplies().get_PendingCharacter() != nullptr) return false;
  }
  return result;
}

int ProfileStore::CountItem(std::u16string_view name) const { return Count(items_, name); }

int ProfileStore::CountItems(bool excludeSupplies) const {
  if (!excludeSupplies) return static_cast<int>(items_.size());
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [this](const std::u16string& n) { return !IsSupplyName(n); }));
}

ItemData* ProfileStore::GetItemDefinition(std::u16string_view name) {
  // Answers only for items held at the moment; a name known to the catalogue but not in stock
  // gives null.
  if (CountItem(name) == 0) return nullptr;
  return FindItem(get_Session(), name);
}

std::optional<std::u16string> ProfileStore::RemoveRandomItem() {
  if (items_.empty()) return std::nullopt;
  const int index = engine::Random::Range(0, static_cast<int>(items_.size()));
  std::u16string name = items_[static_cast<std::size_t>(index)];
  // Copies in the list weigh the draw, so two of an item make it twice as likely. If the drawn one
  // cannot be removed, the answer is none and no second draw follows.
  if (RemoveItem(name, false)) return name;
  return std::nullopt;
}

void ProfileStore::ClearItems() {
  if (get_Session() != nullptr) {
    // Objects are hidden before the list is emptied, since the list supplies their names.
    for (const auto& name : items_) ShowNamedObject(name, false);
  }
  items_.clear();
}

bool ProfileStore::IsUsedItem(std::u16string_view name) const { return Count(usedItems_, name) > 0; }

ItemData* ProfileStore::GetUsedItemDefinition(std::u16string_view name) {
  if (!IsUsedItem(name)) return nullptr;
  return FindItem(get_Session(), name);
}

bool ProfileStore::AddUsedItem(std::u16string_view name, int count) {
  ItemData* entry = FindItem(get_Session(), name);
  if (entry == nullptr) return false;
  // Stores the catalogue's id, the same form in which AddItem stores items.
  for (int i = 0; i < count; ++i) usedItems_.push_back(entry->get_Id());
  return true;
}

// Removes one record, not all copies. The record stays when the catalogue cannot be reached,
// because the object to hide is then unknown.
bool ProfileStore::ClearUsedItem(std::u16string_view name) {
  auto it = std::find(usedItems_.begin(), usedItems_.end(), name);
  if (it == usedItems_.end()) return false;
  ItemData* entry = FindItem(get_Session(), name);
  if (entry == nullptr) return false;
  ShowNamedObject(entry->get_UsedObjectName(), false);
  usedItems_.erase(it);
  return true;
}

bool ProfileStore::HasUsedState(std::u16string_view name) {
  ItemData* entry = FindItem(get_Session(), name);
  return entry != nullptr && !entry->get_UsedObjectName().empty();
}

void ProfileStore::AddDrawnItemsFirst(std::u16string_view name, int count) {
  for (int i = 0; i < count; ++i) drawnItemsFirst_.emplace_back(name);
}

void ProfileStore::AddDrawnItemsSecond(std::u16string_view name, int count) {
  for (int i = 0; i < count; ++i) drawnItemsSecond_.emplace_back(name);
}

// Takes one copy from the store if it has any, otherwise from what the away member carries.
// Supplies are refused here, unlike in RemoveItem, which accepts them.
bool ProfileStore::TakeItem(std::u16string_view name) {
  if (IsSupplyName(name)) return false;
  if (CountItem(name) > 0) return RemoveItem(name, false);
  SessionManager* session = get_Session();
  CharacterStats* away = session != nullptr ? session->get_Events().get_AwayMember() : nullptr;
  if (away == nullptr || !away->HasCarriedItem(name)) return false;
  away->RemoveCarriedItem(name);
  return true;
}

void ProfileStore::AddItemCount(std::u16string_view name, int count) {
  if (name.empty() || count == 0) return;
  // Starts a new name at zero. Negative counts are accepted and lower the total.
  itemCounts_[std::u16string(name)] += count;
}

int ProfileStore::GetItemCount(std::u16string_view name) const {
  const int* counted = itemCounts_.Find(std::u16string(name));
  return counted != nullptr ? *counted : 0;
}

int ProfileStore::CountInKit(std::u16string_view name) const { return Count(kit_, name); }

bool ProfileStore::HasRequiredKit() const {
  // A player outside the shelter fails whatever the kit holds; after that, having no definition or
  // no requirements means success.
  if (!playerInShelter_) return false;
  if (gameDefinition_ == nullptr) return true;
  const auto& required = gameDefinition_->get_FilteredItemsB();
  if (required.empty()) return true;
  std::vector<ItemData*> list;
  for (const auto& entry : required) list.push_back(entry.get());
  return KitCoversRequirements(list, kit_);
}

bool ProfileStore::KitCoversRequirements(const std::vector<ItemData*>& requirements,
                                         const std::vector<std::u16string>& kit) {
  for (const ItemData* requirement : requirements) {
    if (requirement == nullptr) continue;
    const std::u16string& name = requirement->get_Id();
    // Repeated requirements add up: A, A, B against a kit of A, B fails, since two A are needed
    // and one is there. Null requirements are skipped in both loops.
    const auto needed = std::count_if(requirements.begin(), requirements.end(),
                                      [&](const ItemData* r) { return r != nullptr && r->get_Id() == name; });
    if (Count(kit, name) < needed) return false;
  }
  return true;
}
