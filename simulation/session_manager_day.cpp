// How the shelter phase starts, how the game is ended, and the statistics and
// achievements recorded on the way.
#include <cmath>

#include "engine/player_prefs.h"
#include "engine/random.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/int_range.h"
#include "framework/prefs_util.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "simulation/event_asset.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// Null while there is no settings manager, so callers test the result. The store belongs to that
// manager.
AchievementStore* Achievements() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

}  // namespace

// Puts the session into its starting state and hands over to the day setup. The opening, the start
// counters and the opening events need both newGame_ and a profile; without either one the day
// setup still starts.
void SessionManager::BeginPlay() {
  if (presenter_.get_IsOpen()) {
    openStateSound_ = SceneUtils::PlaySoundByName(session_names::kOpenStateSound, true, nullptr, 0.0f);
  }
  if (GetModeType() == 2) GrantStartingItems();
  presenter_.SetMainControlShown(true);
  state_ = kStarting;
  ProfileStore* profile = get_Profile();
  if (newGame_ && profile != nullptr) {
    Open();
    if (AchievementStore* store = Achievements()) {
      // This stat begins again at 0 with each new game, while the games-started count below keeps
      // adding up.
      store->SetPref(session_names::kProgressStatB, engine::Value(0));
      store->AddToPref(session_names::kGamesStarted, engine::Value(1));
    }
    const int day = profile->get_Day();
    events_.ScheduleOpeningStory();
    events_.ScheduleById(sim_names::kFixedEvent, events_.get_FixedEventDay());
    // The opening event is resolved at once for the current day, so its outcome stands before the
    // day setup starts.
    if (EventAsset* opening = events_.FindEvent(sim_names::kOpeningEvent)) {
      events_.ResolveEvent(opening, day, false, false, false);
    }
  }
  StartDaySetup();
}

// Counts starts in modes 2, 3 and 5; other modes leave the statistics and the start achievements
// untouched. A missing or dead character adds nothing to its own statistic.
void SessionManager::RecordStartStatistics() {
  const int mode = GetModeType();
  if (mode != 2 && mode != 3 && mode != 5) return;
  AchievementStore* store = Achievements();
  if (store == nullptr) return;
  bool anyAlive = false;
  const std::pair<std::u16string_view, std::u16string_view> members[] = {
      {sim_names::kCharacterName2, session_names::kStartStatS1},
      {sim_names::kCharacterName3, session_names::kStartStatS2},
      {sim_names::kCharacterName4, session_names::kStartStatS3},
  };
  // A start statistic counts one per start (adding a stored value to itself would only
  // ever double it, and never leave 0).
  for (const auto& [name, key] : members) {
    const CharacterStats* character = registry_.FindByName(name, false);
    if (character == nullptr || character->get_IsDead()) continue;
    anyAlive = true;
    store->AddToPref(key, engine::Value(1));
  }
  const ProfileStore* profile = get_Profile();
  // Counted when at least one of the three characters above lives and the player is not in the
  // shelter.
  if (anyAlive && profile != nullptr && !profile->get_PlayerInShelter()) {
    store->AddToPref(session_names::kStartStatS4, engine::Value(1));
  }
  if (CountPresentMembers() == 4) store->UnlockAchievement(session_names::kFullHouse);
  RecordStartItemAchievements(*store);
}

void SessionManager::RecordStartItemAchievements(AchievementStore& store) {
  namespace names = session_names;
  const std::pair<std::u16string_view, std::u16string_view> supplies[] = {
      {names::kSupplyAAchievement, names::kSupplyAStat}, {names::kSupplyBAchievement, names::kSupplyBStat}};
  // Stocks are fractional, and the casts below cut them down to whole units: 3.75 is reported as
  // 3, and 0.75 passes as empty for the empty-handed check.
  const float stocks[] = {supplies_.get_StockA(), supplies_.get_StockB()};
  for (std::size_t i = 0; i < 2; ++i) {
    if (store.IsAchievementUnlocked(supplies[i].first)) continue;
    store.AddProgress(supplies[i].first, supplies[i].second, static_cast<int>(stocks[i]), names::kSupplyStartTarget,
                      false, false);
  }
  ProfileStore* profile = get_Profile();
  if (profile == nullptr) return;
  if (!store.IsAchievementUnlocked(names::kEmptyHanded) && static_cast<int>(stocks[0]) == 0 &&
      static_cast<int>(stocks[1]) == 0 && profile->get_Items().size() == 2 && GetModeType() == 2 &&
      profile->GetItemDefinition(names::kEmptyHandedItems[0]) != nullptr &&
      profile->GetItemDefinition(names::kEmptyHandedItems[1]) != nullptr) {
    store.UnlockAchievement(names::kEmptyHanded);
  }
  // Marks outlive the game. A start with items A and B followed by one with B and C leaves three
  // marks, since marking B again changes nothing. Marks are counted by walking the catalogue, so
  // an item it does not list adds nothing.
  if (!store.IsAchievementUnlocked(names::kCollector)) {
    // Each item once in the shelter at a start is marked for good; the count is of marks.
    for (const std::u16string& item : profile->get_Items()) store.SetPref(item, engine::Value(1));
    int marked = 0;
    if (const ItemCatalogue* catalogue = get_ObjectRegistry()) {
      for (const auto& ref : catalogue->get_Items()) {
        const ItemData* item = ref.get();
        if (item != nullptr && store.PrefEquals(item->get_Id(), 1)) ++marked;
      }
    }
    store.AddProgress(names::kCollector, names::kCollectorStat, marked, names::kCollectorTarget, false, true);
  }
  if (!store.IsAchievementUnlocked(names::kTwoItems) && profile->HasItem(names::kTwoItemsNames[0], false) &&
      profile->HasItem(names::kTwoItemsNames[1], false)) {
    store.UnlockAchievement(names::kTwoItems);
  }
}

// Draws the supplies and item counts from the difficulty's ranges, grants random missing items,
// then reports the totals to the profile. A difficulty outside 1 to 3 leaves the counts at 0, so
// no item is granted and both totals are reported as 0.
void SessionManager::GrantStartingItems() {
  ProfileStore* profile = get_Profile();
  ItemCatalogue* catalogue = get_ObjectRegistry();
  if (profile == nullptr) return;
  int first = 0, second = 0, a = 0, b = 0;
  const int difficulty = profile->get_Difficulty();
  if (difficulty >= 1 && difficulty <= 3) {
    const SDifficultyData data = profile->GetDifficultyData();
    // Adding 1 makes the range's maximum reachable: 2 to 4 becomes Range(2, 5), which yields 2, 3
    // or 4. The order of the four draws below decides what a given seed produces, so moving one
    // changes seeded games.
    auto draw = [](const IntRange& range) { return engine::Random::Range(range.get_Min(), range.get_Max() + 1); };
    second = draw(data.get_BonusItemCount());
    first = draw(data.get_RandomItemCount());
    b = draw(data.get_SupplyBUnits());
    a = draw(data.get_SupplyAUnits());
  }
  // Captures by reference, so each supply item granted raises the a or b reported at the end. A
  // grant that returns no item still uses up its turn, so fewer than count items may be handed
  // out.
  auto grant = [&](int count, bool toFirst) {
    for (int i = 0; i < count && catalogue != nullptr; ++i) {
      const ItemData* item = catalogue->GrantRandomMissingItem(false, false);
      if (item == nullptr) continue;
      if (item->get_Id() == sim_names::kSupplyBItemName) {
        ++b;
      } else if (item->get_Id() == sim_names::kSupplyAItemName) {
        ++a;
      }
      if (toFirst) {
        profile->AddDrawnItemsFirst(item->get_Id(), 1);
      } else {
        profile->AddDrawnItemsSecond(item->get_Id(), 1);
      }
    }
  };
  // The catalogue's grant books a drawn supply into the stocks itself: only the units
  // drawn from the ranges are added here, while the totals reported count both.
  const int rangeA = a, rangeB = b;
  grant(first, true);
  // The second batch depends on the reserved item; without it the drawn count goes unused.
  if (profile->HasItem(sim_names::kReservedItemName, false)) grant(second, false);
  supplies_.AddSupplies(rangeA, rangeB);
  profile->set_DrawnSupplyA(a);
  profile->set_DrawnSupplyB(b);
}

// The code picks the kind of ending: 7 to 11 trigger a night event with the given text and mark
// the final ending, 0 and 1 go to finale B, and other values, negative ones included, go to finale
// A. The text is ignored outside 7 to 11. Without a profile the day counts as 1.
void SessionManager::EndGame(int code, std::u16string_view text) {
  ProfileStore* profile = get_Profile();
  const int day = profile != nullptr ? profile->get_Day() : 1;
  if (code >= 7 && code <= 11) {
    events_.TriggerNightEvent(day, text);
    MarkFinalEnding();
  } else if (code == 0 || code == 1) {
    events_.SetFinaleB(code);
  } else {
    events_.SetFinaleA(code);
  }
  // Also stops AmbientRoutine, which leaves its loop the next time it tests this flag.
  gameEnded_ = true;
  StartEndSequence();
}

// Besides setting finale C, which RecordRunSummary later stores, this locks the side control and
// hides the listed characters' props.
void SessionManager::MarkFinalEnding() {
  events_.set_FinaleC(true);
  sideControlLocked_ = true;
  for (CharacterStats* character : registry_.GetList(false)) character->HideProps();
}

void SessionManager::RecordRunSummary() {
  ProfileStore* profile = get_Profile();
  if (profile == nullptr) return;
  // Stays 0 when the session variable is missing or holds something other than an int.
  int value = 0;
  if (const auto* stored = events_.get_SessionVariables().Find(std::u16string(session_names::kEndStateValueKey))) {
    if (const int* number = stored->TryGet<int>()) value = *number;
  }
  profile->RecordEndState(registry_.AnySlotActive(), events_.get_FinaleB(), events_.get_FinaleA(),
                          events_.get_FinaleC(), events_.get_FinaleValue(), value);
  RunStatistics& stats = profile->get_RunStatistics();
  // Death is the sole test, so a character who is away still counts as a survivor.
  for (std::u16string_view name : sim_names::kFamilyNames) {
    if (const CharacterStats* c = registry_.FindByName(name, false); c != nullptr && !c->get_IsDead()) {
      stats.AddSurvivor(name);
    }
  }
  for (std::u16string_view name : sim_names::kOutsiderNames) {
    if (const CharacterStats* c = registry_.FindByName(name, true); c != nullptr && !c->get_IsDead()) {
      stats.AddSurvivor(name);
    }
  }
}

// Needs an outcome in the history for each listed event; the first one without it ends the check.
void SessionManager::CheckDayEventAchievements() {
  AchievementStore* store = Achievements();
  if (store == nullptr) return;
  for (std::u16string_view id : session_names::kThreeEventIds) {
    if (!events_.GetHistoryOutcome(id)) return;
  }
  store->UnlockAchievement(session_names::kThreeEvents);
}

void SessionManager::CheckMorningAchievements() {
  AchievementStore* store = Achievements();
  const ProfileStore* profile = get_Profile();
  if (store == nullptr || profile == nullptr) return;
  const auto& used = profile->get_UsedItems();
  if (!used.empty()) store->UnlockAchievement(session_names::kUsedOne);
  // More than 5 means the sixth used item unlocks this one; the first already unlocked the one
  // above.
  if (used.size() > 5) store->UnlockAchievement(session_names::kUsedSix);
  const auto& members = registry_.GetList(false);
  // Starts false for an empty list, which would otherwise pass the loop untested and unlock the
  // achievement with nobody there. A single member who is inactive or not low is enough to deny
  // it.
  bool allLow = !members.empty();
  for (const CharacterStats* member : members) {
    allLow = allLow && CharacterRegistry::IsActive(member) && member->get_IsLowD();
  }
  if (allLow) store->UnlockAchievement(session_names::kAllLow);
}
