/*
 * Runs a shelter session from wake-up to teardown and answers questions about its state. Awake
 * seeds the random generator, then either loads the save or sets up a new game; Start relies on
 * that outcome, stocking the supplies only for a new game, and then begins play or the end
 * sequence. The save block is written and read in one fixed order, and a load is applied only
 * after all of it has been read. The remaining methods combine the registry, the events and the
 * journal view into simple answers, or pass on actions that events ask for.
 */
#include "simulation/session_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/binary_stream.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

namespace {

constexpr std::u16string_view kAbsentMembersStat = u"stat_members_not_in_shelter";

// splitmix64: spreads the clock's low-entropy bits over the whole word.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

int ClockSeed() {
  static std::atomic<std::uint64_t> counter{0};
  const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // The counter makes two calls within the same clock tick mix different inputs.
  const std::uint64_t mixed = Mix(now ^ Mix(counter.fetch_add(1)));
  // Folds the upper half into the lower, so that all 64 bits influence the 32-bit seed.
  const auto seed = static_cast<int>(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
  // Zero is never handed out: it is the seed a clock product used to collapse to.
  return seed != 0 ? seed : 0x5EED;
}

SessionManager::SeedSource& SeedSourceSlot() {
  // One source serves every session. Being a local static, it is constructed on first use and can
  // be set at any point during start-up.
  static SessionManager::SeedSource source;
  return source;
}

}  // namespace

SessionManager::SessionManager() = default;
SessionManager::~SessionManager() = default;

void SessionManager::set_SeedSource(SeedSource source) { SeedSourceSlot() = std::move(source); }

int SessionManager::NextSeed() {
  // A set source decides alone and its value is passed on unchanged, zero included; an empty
  // source brings back the clock seed.
  if (const auto& source = SeedSourceSlot()) return source();
  return ClockSeed();
}

ProfileStore* SessionManager::get_Profile() const {
  if (ProfileStore* profile = profile_.get()) return profile;
  return ProfileStore::Instance();
}

void SessionManager::set_Profile(ProfileStore* profile) { profile_ = profile; }


// [SECTION] lifecycle

void SessionManager::Awake() {
  // Without the settings or the store the session stays inert: no game is set up, no listener is
  // added and the wake routine does not start.
  if (SettingsManager::Instance() == nullptr) {
    engine::Debug::LogError("the shelter session needs the settings manager");
    return;
  }
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) {
    engine::Debug::LogError("the shelter session needs the progress store");
    return;
  }
  profile->set_Phase(2);
  profile_ = profile;
  // Seeding precedes both the load and the new-game set-up, so random draws made in either already
  // follow this seed.
  engine::Random::InitState(NextSeed());

  bool loaded = false;
  // After this block the flag remains set only if the load succeeded.
  // EventSetupCommand::ApplyTradeOffers reads it to choose between stored and newly drawn offers,
  // so a stale flag would make a new game look for offers that were never drawn.
  if (profile->get_ContinueSaved()) {
    loaded = profile->LoadAll(this, ProfileStore::kSaveFileName);
    // A save that failed its load was moved aside; the game goes on as a new one.
    if (!loaded) profile->set_ContinueSaved(false);
  }
  if (!loaded) SetUpNewGame();

  get_Event(SessionEvent::PagesHidden).AddListener(this, &SessionManager::SuspendRefresh);
  get_Event(SessionEvent::JournalResumed).AddListener(this, &SessionManager::SuspendRefresh);
  get_Event(SessionEvent::PagesShown).AddListener(this, &SessionManager::ResumeRefresh);
  get_Event(SessionEvent::JournalPaused).AddListener(this, &SessionManager::ResumeRefresh);
  StartCoroutine(WakeRoutine());
}

void SessionManager::SetUpNewGame() {
  state_ = kNewDay;
  newGame_ = true;
  ProfileStore* profile = get_Profile();
  if (profile == nullptr) return;
  events_.StartNewJournal();
  const int variant = profile->get_PlayerCharacter();
  // Variant 2 makes the second name the lead, variant 1 the first; any other value adds neither.
  // The lead's flag comes from whether the player reached the shelter, the other one's from the
  // kit.
  if (variant == 1 || variant == 2) {
    const std::u16string_view lead = variant == 2 ? sim_names::kCharacterName2 : sim_names::kCharacterName1;
    const std::u16string_view other = variant == 2 ? sim_names::kCharacterName1 : sim_names::kCharacterName2;
    registry_.AddCharacter(lead, profile->get_PlayerInShelter(), false);
    registry_.AddCharacter(other, profile->KitContains(other), false);
  }
  registry_.AddCharacter(sim_names::kCharacterName4, profile->KitContains(sim_names::kCharacterName4), false);
  registry_.AddCharacter(sim_names::kCharacterName3, profile->KitContains(sim_names::kCharacterName3), false);
  for (std::u16string_view outsider : sim_names::kOutsiderNames) registry_.AddCharacter(outsider, false, true);
  const SDifficultyData difficulty = profile->GetDifficultyData();
  // The data says "disable" and the registry takes "enable", hence the negation. A record without
  // these keys leaves both rules on.
  registry_.set_DayOneRule(!difficulty.get_DisableSwitchA());
  registry_.set_LastSurvivorRule(!difficulty.get_DisableSwitchB());
  profile->ApplyDifficultyStart();
  for (const auto& name : difficulty.get_ShownObjects()) SetObjectShownByName(name, true, nullptr);
  // Comes after the characters were added, so that the records meet a filled registry.
  for (CharacterStats record : difficulty.get_CharacterRecords()) registry_.ApplyCarriedOver(record, true);
}

void SessionManager::Start() {
  presenter_.Initialize();
  ProfileStore* profile = get_Profile();
  if (profile == nullptr) return;
  events_.RestoreCurrentEvent();
  StartCoroutine(AmbientRoutine());
  // A loaded game already has its stocks from the save; running this again would overwrite them
  // with the kit's counts.
  if (newGame_) {
    profile->StockShelterFromKit();
    supplies_.set_StockA(static_cast<float>(profile->CountInKit(sim_names::kSupplyAItemName)));
    supplies_.set_StockB(static_cast<float>(profile->CountInKit(sim_names::kSupplyBItemName)));
    if (SettingsManager* settings = SettingsManager::Instance()) {
      // Adds the number of absent members out of four: with three present the stat grows by 1.
      settings->get_Achievements().AddToPref(kAbsentMembersStat, engine::Value(4 - CountPresentMembers()));
    }
    RecordStartStatistics();
  }
  for (CharacterStats* character : registry_.GetList(false)) {
    StartCoroutine(IdleOverlayRoutine(character->get_Name()));
  }
  // Asked only after the event and the stocks are in place, since the answer depends on the
  // registry and the events. The ended flag is set before the end sequence starts.
  if (IsGameOver()) {
    gameEnded_ = true;
    StartEndSequence();
  } else {
    BeginPlay();
  }
}

void SessionManager::OnDestroy() { Teardown(); }

void SessionManager::Teardown() {
  if (tornDown_) return;
  // Set before the event is raised, so a listener that calls Teardown again, or a later OnDestroy,
  // does not raise it twice.
  tornDown_ = true;
  Raise(SessionEvent::Released);
}

void SessionManager::Raise(SessionEvent which) {
  auto& event = events36_[static_cast<std::size_t>(which)];
  if (!event.empty()) event.Invoke();
}

// [SECTION] saved block

void SessionManager::Save(engine::BinaryWriter& writer) const {
  // The order must match ReadSaved part by part: journal, supplies, registry, events, then the
  // session's own values. Moving one here without moving it there makes existing saves unreadable.
  presenter_.SaveState(writer);
  supplies_.Save(writer);
  registry_.Save(writer);
  events_.Save(writer);
  SaveValues(writer);
}

void SessionManager::SaveValues(engine::BinaryWriter& writer) const {
  // ReadValues reads these fields in the same order and with the same types.
  writer.WriteBool(gameEnded_);
  for (const auto& cue : cues_) writer.WriteText(cue);
  // The seconds still to wait, not the game time: the clock starts again at 0 after a load.
  writer.WriteFloat(std::clamp(nextToggleTime_ - engine::Time::time(), 0.0f, kToggleGuardSeconds));
  writer.WriteBool(sideControlLocked_);
  for (int priority : cuePriorities_) writer.WriteInt32(priority);
}

bool SessionManager::ReadValues(engine::BinaryReader& reader, SavedValues& values) {
  const auto ended = reader.ReadBool();
  for (auto& cue : values.cues) cue = reader.ReadText(kMaxCueText).value_or(u"");
  const auto wait = reader.ReadFloat();
  const auto locked = reader.ReadBool();
  for (auto& priority : values.priorities) priority = reader.ReadInt32().value_or(0);
  // The fallback values used for cues and priorities above do not hide a broken block, because the
  // reader's failure state is checked here. On false the output may be partly filled and must be
  // dropped.
  if (reader.failed() || !ended || !wait || !locked) return false;
  values.ended = *ended;
  values.wait = *wait;
  values.locked = *locked;
  return true;
}

bool SessionManager::ReadSaved(engine::BinaryReader& reader, SavedSession& saved) {
  // Stops at the first part that fails, since the following parts would be read from the wrong
  // position.
  return JournalView::ReadState(reader, saved.journal) && SuppliesManager::ReadSaved(reader, saved.supplies) &&
         CharacterRegistry::ReadSaved(reader, saved.registry) && EventManager::ReadSaved(reader, saved.events) &&
         ReadValues(reader, saved.values);
}

bool SessionManager::Load(engine::BinaryReader& reader) {
  // Everything is read into a local first. If any part fails, the session has not been touched,
  // and Awake can set up a new game on it.
  SavedSession saved;
  if (!ReadSaved(reader, saved)) return false;
  ApplySaved(std::move(saved));
  return true;
}

void SessionManager::ApplySaved(SavedSession&& saved) {
  presenter_.ApplyState(std::move(saved.journal));
  supplies_.ApplySaved(saved.supplies);
  registry_.ApplySaved(std::move(saved.registry));
  events_.ApplySaved(std::move(saved.events));
  SavedValues& values = saved.values;
  gameEnded_ = values.ended;
  cues_ = std::move(values.cues);
  // A NaN would pass the clamp and keep the journal shut for good.
  const float wait = std::isnan(values.wait) ? 0.0f : std::clamp(values.wait, 0.0f, kToggleGuardSeconds);
  // The saved wait is counted from the present clock: with 0.3 seconds left and the clock at 2.0,
  // the next toggle is possible at 2.3.
  nextToggleTime_ = engine::Time::time() + wait;
  sideControlLocked_ = values.locked;
  cuePriorities_ = values.priorities;
}

// [SECTION] queries

int SessionManager::CountPresentMembers() const {
  int count = 0;
  for (const CharacterStats* c : registry_.GetList(false)) {
    if (!c->get_IsDead() && !c->get_IsAway() && !c->get_IsInactive()) ++count;
  }
  return count;
}

// Starts from the full list and subtracts. Away members still count, even inactive ones. With one
// member dead, one inactive at home, one inactive and away and one well, two remain if inactive
// counts as gone, otherwise three. An empty list gives false.
bool SessionManager::AnyoneRemains(bool countInactiveAsGone) const {
  int remaining = static_cast<int>(registry_.GetList(false).size());
  for (const CharacterStats* c : registry_.GetList(false)) {
    if (c->get_IsDead()) {
      --remaining;
    } else if (countInactiveAsGone && c->get_IsInactive() && !c->get_IsAway()) {
      --remaining;
    }
  }
  return remaining > 0;
}

int SessionManager::GetModeType() const {
  const ProfileStore* profile = get_Profile();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  // Zero stands for "no definition" as well, so callers cannot tell the two apart.
  return definition != nullptr ? definition->get_ModeType() : 0;
}

bool SessionManager::IsGameOver() {
  const int mode = GetModeType();
  // These two modes count as over from the start, whatever the characters' state, so Start goes
  // straight to the end sequence.
  if (mode == 3 || mode == 5) return true;
  const ProfileStore* profile = get_Profile();
  // Without a profile the game is treated as over.
  if (profile == nullptr || !profile->get_RunContinues()) return true;
  if (registry_.AllActiveMatch(false)) return true;
  if (events_.get_FinaleA()) return true;
  return events_.get_FinaleB();
}

bool SessionManager::CanEndDay() const {
  // Only presentation 1 waits for an answer; there, answer 0 means none was given yet and holds
  // the day open. NotifyOpenQuestion tests for the same state.
  if (events_.get_Presentation() != 1) return true;
  return events_.get_Answer() != 0;
}

// [SECTION] scene objects

void SessionManager::SetObjectShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) JournalView::SetChildControlsEnabled(object, shown);
}

bool SessionManager::IsObjectShown(engine::GameObject* object) const { return JournalView::IsControlVisible(object); }

bool SessionManager::SetObjectShownByName(std::u16string_view name, bool shown, engine::GameObject* parent) {
  // False means that no object of that name was found; SetUpNewGame ignores this, so an unknown
  // name in the difficulty data has no effect.
  return JournalView::FindAndSetChildControls(name, shown, parent) != nullptr;
}

bool SessionManager::IsNamedControlVisible(std::u16string_view name) const {
  // Only an active object is found, so a control under a hidden ancestor is not visible.
  const engine::GameObject* object = engine::GameObject::Find(engine::ToUtf8(name));
  return object != nullptr && JournalView::IsControlVisible(object);
}

// [SECTION] actions reached from events

void SessionManager::SetSidePanelHidden(bool hidden) { set_SideControlLocked(hidden); }

void SessionManager::set_SideControlLocked(bool locked) {
  sideControlLocked_ = locked;
  // Locking hides the control at once, but unlocking only clears the flag and does not show it
  // again.
  if (locked) presenter_.SetSideControlVisible(false, true, true);
}

void SessionManager::AddAchievementProgress(std::u16string_view name, int amount) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  // Only these two names are tracked; any other name is ignored.
  if (name == sim_names::kProgressNameA) {
    settings->get_Achievements().AddProgress(session_names::kProgressAchievementA, session_names::kProgressStatA, amount,
                                             30, false, false);
  } else if (name == sim_names::kProgressNameB) {
    settings->get_Achievements().AddProgress(session_names::kProgressAchievementB, session_names::kProgressStatB, amount,
                                             3, false, false);
  }
}

void SessionManager::NotifyOpenQuestion() {
  // Raised only while the question is still open, the same state in which CanEndDay refuses.
  if (events_.get_Presentation() == 1 && events_.get_Answer() == 0) Raise(SessionEvent::ChoicePromptShown);
}
