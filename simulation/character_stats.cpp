/*
 * Holds one character's stats, flags, countdowns, carried items and journal markers, and applies
 * the rules that change them. The Add methods keep stats within 0..100; the low-stat and
 * affliction setters raise a changed marker, and ComposeStatus later turns one marker at a time
 * into journal keys and clears it. Setup must follow construction or ReadSaved, since it ties the
 * name to the scene object and the variants. Tuning values, the day and the events come from the
 * session, with fallbacks when there is none. Save and ReadSaved must keep the same field order.
 */
#include "simulation/character_stats.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/named_entry.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "simulation/character_registry.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_data.h"

namespace {

// Tuning values come from the session's registry; without a session the defaults apply.
const CharacterRegistry& Tuning() {
  static const CharacterRegistry defaults;
  SessionManager* session = CharacterStats::get_Session();
  return session != nullptr ? session->get_Registry() : defaults;
}

AchievementStore* Achievements() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

// Summed wide: an event's amount may be any int, and the sum must not leave the range first.
int Clamp100(long long v) { return static_cast<int>(std::clamp(v, 0LL, 100LL)); }

}  // namespace

// [SECTION] construction and set-up

CharacterStats::CharacterStats()
    : countdownKeys_{std::u16string(sim_names::kKeyCountdown), std::u16string(sim_names::kKeyAway)},
      fallbackKeys_{std::u16string(sim_names::kKeyAway), std::u16string(sim_names::kKeyFallback)} {}

CharacterStats::CharacterStats(std::u16string_view name, bool dead, bool joinedAlive, bool updatesDaily)
    : CharacterStats() {
  updatesDaily_ = updatesDaily;
  joinedAlive_ = joinedAlive;
  isDead_ = dead;
  name_ = std::u16string(name);
}

SessionManager* CharacterStats::get_Session() {
  static engine::Ref<SessionManager> cache;
  return ServiceLocator::GetCached(cache);
}

engine::GameObject* CharacterStats::get_SceneRoot() const { return sceneRoot_.get(); }

// The three parts are independent. A new record asks for all of them; a loaded one asks for the
// scene binding alone, so its saved countdown and thresholds survive.
void CharacterStats::Setup(bool resetLowA, bool bindScene, bool rollThresholds) {
  if (resetLowA) {
    lowACountdown_ = Tuning().get_LowADays();
    ScheduleNextCheck(0);
  }
  if (bindScene) {
    // The object the scene's builder handed the session; a search of the whole scene only
    // in a scene built without handing them in.
    SessionManager* session = get_Session();
    if (session != nullptr && session->get_Registry().get_HasSceneRoots()) {
      // Once objects were handed in, a miss gives null and does not fall back to the search of the
      // whole scene.
      sceneRoot_ = session->get_Registry().FindSceneRoot(name_);
    } else {
      sceneRoot_ = engine::GameObject::Find(engine::ToUtf8(std::u16string(sim_names::kCharacterObjectPrefix) + name_));
    }
    returnKeys_ = {std::u16string(sim_names::kKeyAway), std::u16string(sim_names::kKeyReturn), name_};
    variants_.clear();
    if (AchievementStore* store = Achievements()) {
      store->FindEntriesForCharacter(1, name_, variants_);
      // The stored choice is applied through SetVariant, which also writes it back unless the mode
      // type is 5.
      SetVariant(store->LoadCharacterChoice(name_).value_or(std::u16string()));
    }
  }
  if (rollThresholds) RollThresholds();
}

// Range excludes its upper bound, so each stat threshold lands in 15..49, while the + 1 lets
// dayLimitMax_ itself come up. Reordering the lines would hand the values different draws of the
// same random sequence.
void CharacterStats::RollThresholds() {
  thresholdC_ = engine::Random::Range(15, 50);
  thresholdD_ = engine::Random::Range(15, 50);
  thresholdB_ = engine::Random::Range(15, 50);
  thresholdA_ = engine::Random::Range(15, 50);
  dayLimit_ = engine::Random::Range(dayLimitMin_, dayLimitMax_ + 1);
}

// Takes over the game state but leaves the target's scene object, variant list, return keys and
// change markers alone. The target therefore stays bound to its own scene, and the source's untold
// changes do not pass into its journal.
void CharacterStats::CopyFrom(const CharacterStats& o) {
  name_ = o.name_;
  stateKey_ = o.stateKey_;
  statA_ = o.statA_, statB_ = o.statB_, statC_ = o.statC_, statD_ = o.statD_;
  drainLevel_ = o.drainLevel_;
  criticalCount_ = o.criticalCount_;
  updatesDaily_ = o.updatesDaily_;
  checkCount_ = o.checkCount_;
  isLowA_ = o.isLowA_, isAfflicted_ = o.isAfflicted_, isLowB_ = o.isLowB_, isPastDayLimit_ = o.isPastDayLimit_;
  isLowD_ = o.isLowD_, isDead_ = o.isDead_, isInactive_ = o.isInactive_, isLocked_ = o.isLocked_;
  thresholdC_ = o.thresholdC_, thresholdB_ = o.thresholdB_, thresholdA_ = o.thresholdA_,
  thresholdD_ = o.thresholdD_;
  deathShockMin_ = o.deathShockMin_, deathShockMax_ = o.deathShockMax_;
  joinedAlive_ = o.joinedAlive_;
  deathCause_ = o.deathCause_;
  carriedItems_ = o.carriedItems_;
  isAway_ = o.isAway_, leftQuietly_ = o.leftQuietly_, skipReturnEvent_ = o.skipReturnEvent_,
  safeReturn_ = o.safeReturn_;
  expeditionCount_ = o.expeditionCount_, daysLeftAway_ = o.daysLeftAway_, daysAwayTotal_ = o.daysAwayTotal_,
  returnDay_ = o.returnDay_;
  itemReportPending_ = o.itemReportPending_, itemsGained_ = o.itemsGained_, skipStatusLine_ = o.skipStatusLine_;
  dayLimit_ = o.dayLimit_, nextCheckDay_ = o.nextCheckDay_;
  lowACountdown_ = o.lowACountdown_, afflictedCountdown_ = o.afflictedCountdown_,
  lowDEventCountdown_ = o.lowDEventCountdown_, lowDDeathCountdown_ = o.lowDDeathCountdown_;
  variantExtrasVisible_ = o.variantExtrasVisible_;
  variantId_ = o.variantId_;
}

// With a session its profile is used even when that is null; ProfileStore::Instance serves only
// where no session exists. A missing profile or definition gives 0.
int CharacterStats::ModeType() const {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  if (profile == nullptr || profile->get_GameDefinition() == nullptr) return 0;
  return profile->get_GameDefinition()->get_ModeType();
}

int CharacterStats::Today() const {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  return profile != nullptr ? profile->get_Day() : 1;
}

// [SECTION] stats and flags

int CharacterStats::AddStatA(int n) { return statA_ = Clamp100(static_cast<long long>(statA_) + n); }
int CharacterStats::AddStatB(int n) { return statB_ = Clamp100(static_cast<long long>(statB_) + n); }
int CharacterStats::AddStatC(int n) { return statC_ = Clamp100(static_cast<long long>(statC_) + n); }
int CharacterStats::AddStatD(int n) { return statD_ = Clamp100(static_cast<long long>(statD_) + n); }
// Zeroing first turns the clamped addition into a clamped assignment: 130 becomes 100 and -5
// becomes 0.
void CharacterStats::set_StatA(int v) { statA_ = 0, AddStatA(v); }
void CharacterStats::set_StatB(int v) { statB_ = 0, AddStatB(v); }
void CharacterStats::set_StatC(int v) { statC_ = 0, AddStatC(v); }
void CharacterStats::set_StatD(int v) { statD_ = 0, AddStatD(v); }

void CharacterStats::SetStatCLow(bool want) {
  const bool low = IsStatCLow();
  if (low != want) statC_ = low ? 100 : 0;
}

bool CharacterStats::IsStatCCritical() const { return statC_ <= Tuning().get_StatCFloor(); }
// Integer division: the default limit of 4 puts halfway at 2, and a limit of 5 does too. The
// near-limit test below starts at 3 for a limit of 4. A locked character passes neither.
bool CharacterStats::IsCriticalHalfway() const {
  return !isLocked_ && criticalCount_ >= Tuning().get_CriticalLimit() / 2;
}
bool CharacterStats::IsCriticalNearLimit() const {
  return !isLocked_ && criticalCount_ + 1 >= Tuning().get_CriticalLimit();
}
// A countdown of 0 is no longer a warning: with the default of 4 warning days, the values 4, 3, 2
// and 1 pass.
bool CharacterStats::IsLowAWarning() const {
  return lowACountdown_ > 0 && lowACountdown_ <= Tuning().get_LowAWarningDays();
}
bool CharacterStats::IsAfflictedWarning() const {
  return afflictedCountdown_ > 0 && afflictedCountdown_ <= Tuning().get_AfflictedWarningDays();
}
// Two ways in: few days left on the death countdown, or an event countdown that has run out. With
// 20 and 0 the warning holds through the second. A negative death countdown blocks both.
bool CharacterStats::IsLowDWarning() const {
  return isLowD_ && lowDDeathCountdown_ >= 0 &&
         (lowDDeathCountdown_ <= Tuning().get_LowDWarningDays() || lowDEventCountdown_ <= 0);
}

// The marker rises only on a real change, so setting the same value again gives no second journal
// line. While the character is locked the call does nothing, which keeps the flags as set_IsLocked
// cleared them.
void CharacterStats::set_IsLowA(bool v) {
  if (isLowA_ != v && !isLocked_) isLowA_ = v, changedLowA_ = true;
}
void CharacterStats::set_IsLowB(bool v) {
  if (isLowB_ != v && !isLocked_) isLowB_ = v, changedLowB_ = true;
}
void CharacterStats::set_IsPastDayLimit(bool v) {
  if (isPastDayLimit_ != v && !isLocked_) isPastDayLimit_ = v, changedDayLimit_ = true;
}
void CharacterStats::set_IsLowD(bool v) {
  if (isLowD_ != v && !isLocked_) isLowD_ = v, changedLowD_ = true;
}
// Unlike the low-stat setters, this one ignores the lock.
void CharacterStats::SetAfflicted(bool v) {
  if (isAfflicted_ != v) isAfflicted_ = v, changedAfflicted_ = true;
}

// The flags are written directly because their setters refuse changes once isLocked_ is true;
// clearing them this way raises no markers for the journal. Affliction is left as it is. Unlocking
// changes nothing but the lock itself, so the old flags do not come back.
void CharacterStats::set_IsLocked(bool v) {
  isLocked_ = v;
  if (!v) return;
  stateKey_ = std::u16string(sim_names::kLockedStateKey);
  isLowD_ = isLowA_ = isLowB_ = isPastDayLimit_ = false;
  if (AchievementStore* store = Achievements()) store->UnlockAchievement(sim_names::kLockedAchievement);
}

namespace {
// Moves a stat across its threshold (byStat) so the next daily update changes the flag,
// or sets the flag directly.
void MoveByStat(bool& flag, bool& marker, int& stat, int threshold, bool locked, bool want, bool byStat,
                bool toExtreme) {
  // Example with a threshold of 30: to set the flag the stat becomes 29, or 0 with toExtreme; to
  // clear it, 31 or 100. With rolled thresholds of 15..49 the result stays within 0..100.
  if (flag == want) return;
  if (byStat) {
    // The stat is written directly: a flag that is set is cleared by raising the stat.
    if (toExtreme) stat = flag ? 100 : 0;
    else stat = flag ? threshold + 1 : threshold - 1;
    // Flag and marker stay as they are on this path, and the lock is not consulted; it matters
    // below, where the flag itself changes.
    return;
  }
  if (!locked) flag = want, marker = true;
}
}  // namespace

void CharacterStats::SetLowAByStat(bool want, bool byStat, bool toExtreme) {
  MoveByStat(isLowA_, changedLowA_, statA_, thresholdA_, isLocked_, want, byStat, toExtreme);
}
void CharacterStats::SetLowBByStat(bool want, bool byStat, bool toExtreme) {
  MoveByStat(isLowB_, changedLowB_, statB_, thresholdB_, isLocked_, want, byStat, toExtreme);
}
void CharacterStats::SetLowDByStat(bool want, bool byStat, bool toExtreme) {
  MoveByStat(isLowD_, changedLowD_, statD_, thresholdD_, isLocked_, want, byStat, toExtreme);
}

void CharacterStats::ClearChangeMarkers() {
  changedC_ = changedCritical_ = changedLowA_ = changedLowD_ = changedDayLimit_ = changedAfflicted_ =
      changedLowB_ = changedDead_ = false;
}

// [SECTION] life and death

bool CharacterStats::CanDie() {
  SessionManager* session = get_Session();
  return session == nullptr || !session->get_Events().get_FinaleA();
}

// Causes 8 and 9 share one counter, while 5, 6 and 7 have none: key stays -1 and nothing is added.
// Each key must be a valid index into kDeathCounterKeys.
void CharacterStats::CountDeath(int cause) const {
  int key = -1;
  switch (cause) {
    case 1: key = 0; break;
    case 2: key = 1; break;
    case 3: key = 2; break;
    case 4: key = 3; break;
    case 8:
    case 9: key = 4; break;
    case 10: key = 5; break;
    default: break;
  }
  if (key < 0) return;
  if (AchievementStore* store = Achievements()) store->AddToPref(sim_names::kDeathCounterKeys[key], engine::Value(1));
}

bool CharacterStats::Kill(int cause) {
  if (!CanDie()) return false;
  // One night's update can run several deadly steps for the same character; the records count
  // deaths, so only the step that ends a life counts one (the last cause still names it).
  const bool countsADeath = !isDead_;
  // Runs before the flags below change, so it still sees the away state the character had.
  LeaveExpedition();
  isDead_ = true;
  isInactive_ = false;
  changedDead_ = true;
  deathCause_ = cause;
  isAway_ = false;
  leftQuietly_ = false;
  if (countsADeath) CountDeath(cause);
  return true;
}

// Mind the two orders: the parameters come as A, affliction, D, C, while the draws go A, C,
// affliction, D. A draw of 0..99 below the chance hits, so 30 hits on 0..29, 0 never and 100
// always. The low flags are not reset; where one is already set, its stat stays at 100.
// isInactive_ and isLocked_ are not touched.
void CharacterStats::ResetForNewStart(int chanceA, int chanceAfflicted, int chanceD, int chanceC) {
  const CharacterRegistry& tuning = Tuning();
  isDead_ = false;
  joinedAlive_ = true;
  isAway_ = false;
  leftQuietly_ = false;
  carriedItems_.clear();
  statA_ = statB_ = statC_ = statD_ = 100;
  lowACountdown_ = tuning.get_LowADays();
  afflictedCountdown_ = tuning.get_AfflictedDays();
  lowDDeathCountdown_ = engine::Random::Range(tuning.get_LowDDeathMin(), tuning.get_LowDDeathMax());
  lowDEventCountdown_ = engine::Random::Range(tuning.get_LowDEventMin(), tuning.get_LowDEventMax());
  drainLevel_ = 0;
  criticalCount_ = 0;
  // The steps below write the stats and isAfflicted_ directly, so after this call the new start
  // begins with no untold change.
  ClearChangeMarkers();
  if (!isLowB_) statB_ = 0;
  // Four draws, always in this order, whatever the earlier ones gave.
  if (engine::Random::Range(0, 100) < chanceA && !isLowA_) statA_ = 0;
  if (engine::Random::Range(0, 100) < chanceC) statC_ = 20;
  if (engine::Random::Range(0, 100) < chanceAfflicted) isAfflicted_ = true;
  if (engine::Random::Range(0, 100) < chanceD && !isLowD_) statD_ = 0;
}

void CharacterStats::ApplyDeathShock() { AddStatD(-engine::Random::Range(deathShockMin_, deathShockMax_)); }

// [SECTION] carried items

void CharacterStats::AddCarriedItem(const ItemData* item) {
  if (item != nullptr) carriedItems_.push_back(item->get_Id());
}

// The same id may be carried more than once; one call takes away the first match and leaves the
// rest.
void CharacterStats::RemoveCarriedItem(std::u16string_view id) {
  auto it = std::find(carriedItems_.begin(), carriedItems_.end(), id);
  if (it != carriedItems_.end()) carriedItems_.erase(it);
}

bool CharacterStats::RemoveCarriedItemOf(const ItemData* item) {
  if (item == nullptr) return false;
  auto it = std::find(carriedItems_.begin(), carriedItems_.end(), item->get_Id());
  if (it == carriedItems_.end()) return false;
  carriedItems_.erase(it);
  return true;
}

bool CharacterStats::HasCarriedItem(std::u16string_view id) const {
  return std::find(carriedItems_.begin(), carriedItems_.end(), id) != carriedItems_.end();
}

// Items are carried by id, so the test compares ids; a localized name would change with
// the language and never match.
bool CharacterStats::HasCarriedItemOf(const ItemData* item) const {
  return item != nullptr && HasCarriedItem(item->get_Id());
}

// [SECTION] variants

void CharacterStats::SetVariant(std::u16string_view id) {
  variantId_ = std::u16string(id);
  // In mode type 5 the choice holds for this record alone and is not stored.
  if (ModeType() == 5) return;
  if (AchievementStore* store = Achievements()) store->SaveCharacterChoice(name_, variantId_);
}

const NamedEntry* CharacterStats::GetSelectedVariant() const {
  if (variantId_.empty() || variants_.empty()) return nullptr;
  for (NamedEntry* entry : variants_)
    if (entry != nullptr && entry->get_Id() == variantId_) return entry;
  return nullptr;
}

// Does not wrap round: the search runs from the entry after the current one, or from index 0 when
// start is still -1. Past the last unlocked entry it resets the choice and returns null, which
// gives the cycle a step without a variant. With three entries, the last one locked and index 1
// selected, the call resets.
const NamedEntry* CharacterStats::NextSelectableVariant() {
  if (variants_.empty()) return nullptr;
  int start = -1;
  if (!variantId_.empty()) {
    for (std::size_t i = 0; i < variants_.size(); ++i) {
      if (variants_[i] != nullptr && variants_[i]->get_Id() == variantId_) {
        start = static_cast<int>(i);
        break;
      }
    }
  }
  for (std::size_t i = static_cast<std::size_t>(start + 1); i < variants_.size(); ++i)
    if (variants_[i] != nullptr && variants_[i]->get_Unlocked()) return variants_[i];
  SetVariant(u"");
  return nullptr;
}

bool CharacterStats::SelectNextVariant(std::u16string_view id) {
  if (variants_.empty()) return false;
  // A copy, because the calls below overwrite variantId_. Comparing at the end also catches the
  // reset that NextSelectableVariant makes while returning null.
  const std::u16string old = variantId_;
  if (id.empty()) {
    if (const NamedEntry* entry = NextSelectableVariant()) {
      if (AchievementStore* store = Achievements()) store->UnlockAchievement(sim_names::kVariantAchievement);
      SetVariant(entry->get_Id());
    }
  } else {
    SetVariant(id);
  }
  // Props of the new variant belong to the character props, which the scene applies.
  return variantId_ != old;
}

// [SECTION] journal

void CharacterStats::AddStatusLine(std::vector<std::u16string>& keys) const {
  if (isDead_ || isAway_ || isInactive_) {
    keys.emplace_back(sim_names::kKeyAbsent);
    return;
  }
  keys.push_back(name_);
  if (isLowB_) {
    keys.emplace_back(sim_names::kKeyLowB);
    return;
  }
  SessionManager* session = get_Session();
  const int bonus = session != nullptr ? session->get_Events().get_ReportNumber() : 0;
  keys.emplace_back(RollReturnChance(bonus) ? sim_names::kKeyGoodChance : sim_names::kKeyPoorChance);
}

// True lets ComposeStatus go on; false ends it, whether a death was told or the character is alive
// again before it could be. The marker is cleared first, so one death gives one line and
// RunDailyUpdates deals no further shock for it.
bool CharacterStats::AddDeathLine(std::vector<std::u16string>& keys) {
  if (!changedDead_) return true;
  changedDead_ = false;
  if (!isDead_) return false;
  keys.emplace_back(sim_names::kKeyDeath);
  // Several causes reuse the status keys after the death key: cause 9 gives the death key, then
  // kKeyAway and kKeyDeathE4. An unlisted cause leaves the death key without a reason.
  switch (deathCause_) {
    case 1: keys.emplace_back(sim_names::kKeyCBelowHalfway); break;
    case 2: keys.emplace_back(sim_names::kKeyCriticalHalfway); break;
    case 3: keys.emplace_back(sim_names::kKeyLowA); break;
    case 4: keys.emplace_back(sim_names::kKeyAffliction); break;
    case 5: keys.emplace_back(sim_names::kKeyDeathE1); break;
    case 6:
      keys.emplace_back(sim_names::kKeyDeathE1);
      keys.emplace_back(sim_names::kKeyDeathE2);
      break;
    case 7:
      keys.emplace_back(sim_names::kKeyDeathE1);
      keys.emplace_back(sim_names::kKeyDeathE3);
      break;
    case 8: keys.emplace_back(sim_names::kKeyAway); break;
    case 9:
      keys.emplace_back(sim_names::kKeyAway);
      keys.emplace_back(sim_names::kKeyDeathE4);
      break;
    case 10: keys.emplace_back(sim_names::kKeyLowD); break;
    default: break;
  }
  if (SessionManager* session = get_Session()) {
    EventManager& events = session->get_Events();
    events.AddTextEntry(events.ComposeFromKeys(keys), Today(), 100);
  }
  return false;
}

// Tells at most one change per call and clears its marker, so the order of the tests is the order
// of priority and further changes wait for the next call. True means a change line was added;
// false comes back for a told death, an away character or no change.
bool CharacterStats::ComposeStatus(std::vector<std::u16string>& keys, bool withDeath) {
  if (withDeath && !AddDeathLine(keys)) return false;
  if (isAway_) {
    SessionManager* session = get_Session();
    const bool noMemberText = session == nullptr || !session->get_Events().get_MemberTextB().has_value();
    // Holds on the first day away: a trip of 5 days with 4 left gives 1.
    if (daysAwayTotal_ - daysLeftAway_ == 1 && noMemberText) keys.emplace_back(sim_names::kKeyAway);
    return false;
  }
  if (changedC_) {
    changedC_ = false;
    keys.emplace_back(IsStatCCritical()       ? sim_names::kKeyCCritical
                      : IsStatCBelowHalfway() ? sim_names::kKeyCBelowHalfway
                                              : sim_names::kKeyCNormal);
    return true;
  }
  if (changedCritical_) {
    changedCritical_ = false;
    keys.emplace_back(IsCriticalNearLimit()  ? sim_names::kKeyCriticalNearLimit
                      : IsCriticalHalfway() ? sim_names::kKeyCriticalHalfway
                                            : sim_names::kKeyCriticalEased);
    return true;
  }
  if (changedLowA_) {
    changedLowA_ = false;
    keys.emplace_back(isLowA_ && IsLowAWarning() ? sim_names::kKeyLowAWarning
                      : isLowA_                  ? sim_names::kKeyLowA
                                                 : sim_names::kKeyLowAOver);
    return true;
  }
  if (changedLowD_) {
    changedLowD_ = false;
    // The plain low D line is also stored as a text entry of its own; a warning or a recovery is
    // not.
    if (isLowD_ && !IsLowDWarning()) {
      keys.emplace_back(sim_names::kKeyLowD);
      if (SessionManager* session = get_Session()) {
        EventManager& events = session->get_Events();
        events.AddTextEntry(events.ComposeFromKeys(keys), Today(), 5);
      }
      return true;
    }
    keys.emplace_back(isLowD_ ? sim_names::kKeyLowDWarning : sim_names::kKeyLowDOver);
    return true;
  }
  if (changedDayLimit_) {
    changedDayLimit_ = false;
    keys.emplace_back(isPastDayLimit_ ? sim_names::kKeyDayLimit : sim_names::kKeyDayLimitCleared);
    return true;
  }
  if (changedAfflicted_) {
    changedAfflicted_ = false;
    keys.emplace_back(isAfflicted_ && IsAfflictedWarning() ? sim_names::kKeyAfflictionWarning
                      : isAfflicted_                       ? sim_names::kKeyAffliction
                                                           : sim_names::kKeyAfflictionHealed);
    return true;
  }
  if (changedLowB_) {
    changedLowB_ = false;
    keys.emplace_back(isLowB_ ? sim_names::kKeyLowB : sim_names::kKeyLowBOver);
    return true;
  }
  return false;
}

// [SECTION] save block

void CharacterStats::Save(engine::BinaryWriter& w) const {
  // Fields go out by position without names, so a change here needs the same change in ReadSaved.
  // The variant id is not written, as Setup brings it back from the achievement store;
  // updatesDaily_ is not written either.
  w.WriteText(name_);
  w.WriteInt32(statA_), w.WriteInt32(statB_), w.WriteInt32(statC_), w.WriteInt32(statD_);
  w.WriteInt32(drainLevel_), w.WriteInt32(criticalCount_), w.WriteInt32(checkCount_);
  w.WriteBool(isLowA_), w.WriteBool(isAfflicted_), w.WriteBool(isLowB_), w.WriteBool(isPastDayLimit_);
  w.WriteBool(isLowD_), w.WriteBool(isDead_), w.WriteBool(isInactive_);
  w.WriteBool(joinedAlive_);
  w.WriteInt32(deathCause_);
  w.WriteBool(isLocked_);
  w.WriteInt32(thresholdC_), w.WriteInt32(thresholdB_), w.WriteInt32(thresholdA_), w.WriteInt32(thresholdD_);
  w.WriteInt32(static_cast<std::int32_t>(carriedItems_.size()));
  for (const std::u16string& id : carriedItems_) w.WriteText(id);
  w.WriteBool(isAway_), w.WriteBool(leftQuietly_), w.WriteBool(skipReturnEvent_), w.WriteBool(safeReturn_);
  w.WriteInt32(expeditionCount_), w.WriteInt32(daysLeftAway_), w.WriteInt32(daysAwayTotal_),
      w.WriteInt32(returnDay_);
  w.WriteInt32(dayLimit_), w.WriteInt32(nextCheckDay_), w.WriteInt32(lowACountdown_),
      w.WriteInt32(afflictedCountdown_);
  w.WriteInt32(lowDDeathCountdown_), w.WriteInt32(lowDEventCountdown_);
  for (bool marker : {changedC_, changedCritical_, changedLowA_, changedLowD_, changedDayLimit_, changedAfflicted_,
                      changedLowB_, changedDead_})
    w.WriteBool(marker);
  w.WriteText(stateKey_);
}

namespace {
constexpr std::size_t kMaxNameUnits = 256;

// A failed read leaves its target unchanged and turns ok false for good, so a run of reads needs
// just one test at the end.
struct BlockReader {
  engine::BinaryReader& r;
  bool ok = true;
  void Int(int& out) {
    auto v = r.ReadInt32();
    if (v) out = *v;
    else ok = false;
  }
  void Bool(bool& out) {
    auto v = r.ReadBool();
    if (v) out = *v;
    else ok = false;
  }
  void Text(std::u16string& out) {
    auto v = r.ReadText(kMaxNameUnits);
    if (v) out = *v;
    else ok = false;
  }
};
}  // namespace

bool CharacterStats::Load(engine::BinaryReader& reader) {
  // Setup looks up the scene object and variants by name, so it must wait until the read is done.
  if (!ReadSaved(reader)) return false;
  Setup(false, true, false);
  return true;
}

// Writes straight into the fields and appends to carriedItems_, so it expects a fresh record, and
// a failed one is left half filled. The registry reads into new records and drops them on failure.
bool CharacterStats::ReadSaved(engine::BinaryReader& reader) {
  BlockReader in{reader};
  in.Text(name_);
  in.Int(statA_), in.Int(statB_), in.Int(statC_), in.Int(statD_);
  // The game keeps every stat within 0..100; a checked save holding another value was not
  // written by it (and sums of such stats overflow in the day's rolls).
  for (int stat : {statA_, statB_, statC_, statD_})
    if (stat < 0 || stat > 100) in.ok = false;
  in.Int(drainLevel_), in.Int(criticalCount_), in.Int(checkCount_);
  in.Bool(isLowA_), in.Bool(isAfflicted_), in.Bool(isLowB_), in.Bool(isPastDayLimit_);
  in.Bool(isLowD_), in.Bool(isDead_), in.Bool(isInactive_);
  in.Bool(joinedAlive_);
  in.Int(deathCause_);
  in.Bool(isLocked_);
  in.Int(thresholdC_), in.Int(thresholdB_), in.Int(thresholdA_), in.Int(thresholdD_);
  int carried = 0;
  in.Int(carried);
  if (!in.ok || carried < 0 || carried > kMaxCarriedItems) return false;
  for (int i = 0; i < carried && in.ok; ++i) {
    std::u16string id;
    in.Text(id);
    if (in.ok) carriedItems_.push_back(std::move(id));
  }
  in.Bool(isAway_), in.Bool(leftQuietly_), in.Bool(skipReturnEvent_), in.Bool(safeReturn_);
  in.Int(expeditionCount_), in.Int(daysLeftAway_), in.Int(daysAwayTotal_), in.Int(returnDay_);
  in.Int(dayLimit_), in.Int(nextCheckDay_), in.Int(lowACountdown_), in.Int(afflictedCountdown_);
  in.Int(lowDDeathCountdown_), in.Int(lowDEventCountdown_);
  for (bool* marker : {&changedC_, &changedCritical_, &changedLowA_, &changedLowD_, &changedDayLimit_,
                       &changedAfflicted_, &changedLowB_, &changedDead_})
    in.Bool(*marker);
  std::u16string stateKey;
  in.Text(stateKey);
  if (!in.ok) return false;
  // Negative values pass, down to the limit, since a countdown below zero has a meaning, as in
  // IsLowDWarning.
  for (int counter : {drainLevel_, criticalCount_, checkCount_, deathCause_, thresholdC_, thresholdB_, thresholdA_,
                      thresholdD_, expeditionCount_, daysLeftAway_, daysAwayTotal_, returnDay_, dayLimit_, nextCheckDay_,
                      lowACountdown_, afflictedCountdown_, lowDDeathCountdown_, lowDEventCountdown_})
    if (counter < -kMaxSavedCounter || counter > kMaxSavedCounter) return false;
  // An empty saved key leaves the one the record already had.
  if (!stateKey.empty()) stateKey_ = std::move(stateKey);
  return true;
}
