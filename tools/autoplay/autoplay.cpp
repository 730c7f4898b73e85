// Plays the shelter phase headless through the session's public operations (page turns,
// choices, rations, expedition picks) with a seeded random policy.
//
//   autoplay --seed S --days N [--continue] [--dump FILE]
//   autoplay --seed S --days N --from-menu
//
// Plays until N more days are over and the next day has been set up and saved, printing
// one line as each day ends; with --continue it resumes from the save in
// SHELTER_DATA_DIR. With --from-menu it starts where the game starts: the menu, a new
// game of the grant mode, the run through the house, its seed's (walking to the family
// members in it, then to items, picking them up and carrying them to the drop-off, a line per phase and per pick and delivery), then
// the shelter with what was delivered, day by day, to the game's end and its run
// summary (a game still going after N days is ended then). --dump writes the game state the last save wrote (or, with --continue
// --days 0, the state right after the load).
//
// Exit status: 0 when the asked days were played and saved (from the menu: when the run
// summary shows), 1 when the game could not
// get there (no save to continue, a save that failed, the day never ending), 2 for a
// command line it cannot read.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "app/scenes.h"
#include "engine/binary_stream.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/int_range.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "layout_generator/data/tile.h"
#include "screens/level/run_summary_screen.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_views.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/ration_buttons.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "tools/autoplay/level_policy.h"
#include "tools/autoplay/state_dump.h"

namespace {

struct Options {
  std::uint32_t seed = 1;
  int days = 1;
  bool resume = false;
  bool fromMenu = false;
  std::string dumpPath;
};

constexpr int kShelterMode = 4;
constexpr int kDifficulty = 2;
// A day takes about six seconds of game time; far more frames than any game needs.
constexpr int kFramesPerDayLimit = 60 * 120;
// The loading scene holds for a second and more; far more frames than it takes.
constexpr int kFramesToEnterLimit = 60 * 30;

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

int SeedFor(std::uint32_t seed, int day) {
  const std::uint64_t mixed = Mix((static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint32_t>(day));
  const auto value = static_cast<int>(static_cast<std::uint32_t>(mixed));
  return value != 0 ? value : 1;
}

// The day a save stream holds: after the format version, the definition's two keys and
// mode, the difficulty and the two flags.
int SavedDay(std::span<const std::uint8_t> payload) {
  engine::BinaryReader reader(payload);
  reader.ReadInt32();
  reader.ReadText(4096);
  reader.ReadText(4096);
  reader.ReadInt32();
  reader.ReadInt32();
  reader.ReadBool();
  reader.ReadBool();
  return reader.ReadInt32().value_or(0);
}

int Usage() {
  std::cerr << "usage: autoplay --seed S --days N [--continue | --from-menu] [--dump FILE]\n";
  return 2;
}

// The whole text as a number of T, or none (no partial reads such as "1x", no signs on
// an unsigned value, nothing out of range).
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  if (text.empty() || text.front() == '+' || (std::is_unsigned_v<T> && text.front() == '-')) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A bad command line says what was wrong before the usage line.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  auto refuse = [](std::string_view what) -> std::optional<Options> {
    std::cerr << "autoplay: " << what << "\n";
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--seed") {
      const char* v = next();
      if (v == nullptr) return refuse("--seed needs a value");
      const auto seed = WholeNumber<std::uint32_t>(v);
      if (!seed) return refuse("--seed takes a whole number from 0 to 4294967295, not '" + std::string(v) + "'");
      options.seed = *seed;
    } else if (arg == "--days") {
      const char* v = next();
      if (v == nullptr) return refuse("--days needs a value");
      const auto days = WholeNumber<int>(v);
      if (!days || *days < 0) return refuse("--days takes a day count of 0 or more, not '" + std::string(v) + "'");
      options.days = *days;
    } else if (arg == "--continue") {
      options.resume = true;
    } else if (arg == "--from-menu") {
      options.fromMenu = true;
    } else if (arg == "--dump") {
      const char* v = next();
      if (v == nullptr) return refuse("--dump needs a file name");
      options.dumpPath = v;
    } else {
      return refuse("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (options.fromMenu && options.resume) return refuse("--from-menu starts a new game; it cannot --continue");
  return options;
}

std::string StateOf(const CharacterStats& c) {
  if (c.get_IsDead()) return "dead";
  if (c.get_IsAway()) return "away";
  if (c.get_IsInactive()) return "absent";
  return "present";
}

void PrintDay(int day, SessionManager& session, const std::u16string& eventId) {
  std::string line = "day " + std::to_string(day);
  for (const CharacterStats* c : session.get_Registry().GetList(false)) {
    line += " | " + engine::ToUtf8(c->get_Name()) + " A=" + std::to_string(c->get_StatA()) +
            " B=" + std::to_string(c->get_StatB()) + " C=" + std::to_string(c->get_StatC()) +
            " D=" + std::to_string(c->get_StatD()) + " " + StateOf(*c);
  }
  line += " | stock A=" + engine::ToText(session.get_Supplies().get_StockA()) +
          " B=" + engine::ToText(session.get_Supplies().get_StockB());
  line += " | event=" + (eventId.empty() ? std::string("none") : engine::ToUtf8(eventId));
  std::cout << line << std::endl;
}

void PrepareNewRun(ProfileStore& profile) {
  profile.ClearRunData();
  auto definitions = GameDefinition::LoadAllForMode(kShelterMode);
  if (definitions && !definitions->empty()) profile.set_GameDefinition(definitions->front());
  profile.set_Difficulty(kDifficulty);
  const SDifficultyData data = profile.GetDifficultyData();
  auto draw = [](const IntRange& r) { return engine::Random::Range(r.get_Min(), r.get_Max() + 1); };
  const int items = draw(data.get_RandomItemCount());
  const int characters = draw(data.get_ExtraCharacterCount());
  const int supplyB = draw(data.get_SupplyBUnits());
  const int supplyA = draw(data.get_SupplyAUnits());
  profile.NewGame(true, true, items, characters, supplyB, supplyA);
}

// The random player: reads the session's page state and answers as a player would.
class Policy {
 public:
  explicit Policy(std::uint32_t seed) : seed_(seed) {}

  void StartDay(int day) { rng_.seed(static_cast<std::uint32_t>(SeedFor(seed_ ^ 0xA5A5A5A5u, day))); }

  // One action at most per call; true when the next-day sequence was started.
  bool Act(SessionManager& session, ProfileStore& profile) {
    if (!session.get_TurnsEnabled() || !session.get_TurnGateOpen()) return false;
    JournalView& journal = *session.get_Presenter();
    // Pages turn only while the journal view is paused, as a player pauses it first.
    if (session.get_State() >= SessionManager::kDayReady && session.get_State() <= SessionManager::kFinalPage &&
        journal.get_IsRunning()) {
      if (!journal.get_Busy()) session.PauseJournal();
      return false;
    }
    switch (session.get_State()) {
      case SessionManager::kDayReady:
      case SessionManager::kReading:
        if (session.get_State() == SessionManager::kReading && !journal.get_KeepPage()) return false;
        rationsDone_ = false;
        session.PageForward();
        return false;
      case SessionManager::kStatusPage:
        if (!rationsDone_) {
          for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
            if (Chance(75)) slot->OnClickRationA();
            if (Chance(75)) slot->OnClickRationB();
          }
          rationsDone_ = true;
        }
        session.PageForward();
        return false;
      case SessionManager::kEventPage: {
        if (Chance(40)) {
          std::vector<CharacterStats*> present;
          for (CharacterStats* c : session.get_Registry().GetList(false)) {
            if (CharacterRegistry::IsActive(c)) present.push_back(c);
          }
          if (present.size() > 1) session.get_Events().set_ChosenMember(present[Pick(present.size())]);
        }
        session.PageForward();
        return false;
      }
      case SessionManager::kFinalPage:
        if (!session.CanEndDay()) {
          if (Chance(50)) {
            session.ChooseOption1();
          } else {
            session.ChooseOption2();
          }
          return false;
        }
        // The night and the next day draw from a generator seeded by the seed and the day.
        engine::Random::InitState(SeedFor(seed_, profile.get_Day()));
        session.PageForward();
        return true;
      default:
        return false;
    }
  }

 private:
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::uint32_t seed_;
  std::mt19937 rng_;
  bool rationsDone_ = false;
};

constexpr int kGrantMode = 2;
// The menu, the loading scene, the level's clock (some 80 s) and its end sequence.
constexpr int kFramesFromMenuLimit = 60 * 240;
constexpr int kMenuSettleFrames = 60;

// From the menu to the shelter: starts a grant game through the menu's own operations,
// plays the level with the policy and returns the shelter's session (none on failure).
SessionManager* PlayFromMenu(engine::Player& player, SceneLoadingManager& loader, std::uint32_t seed) {
  loader.set_SceneName(std::string(framework_names::kMenuSceneName));
  loader.BeginLoad(false);
  MenuController* menu = nullptr;
  TitleView* entry = nullptr;
  for (int frame = 0; frame < kFramesToEnterLimit && entry == nullptr; ++frame) {
    player.Step();
    menu = engine::Object::FindObjectOfType<MenuController>();
    if (menu == nullptr) continue;
    for (TitleView* view : engine::Object::FindObjectsOfType<TitleView>(true)) {
      if (view->get_Definition() && view->get_Definition()->get_ModeType() == kGrantMode) entry = view;
    }
  }
  if (entry == nullptr) {
    std::cerr << "autoplay: the menu offers no grant game\n";
    return nullptr;
  }
  // The menu starts a run afresh as it starts: the player chooses once it stands.
  for (int frame = 0; frame < kMenuSettleFrames; ++frame) player.Step();
  std::cout << "phase menu: new game, mode " << kGrantMode << std::endl;
  menu->ChooseScenario(entry);
  menu->SetDifficulty(kDifficulty);
  menu->StartNewGame();

  LevelPolicy policy(seed);
  bool inLevel = false;
  bool collecting = false;
  bool ending = false;
  for (int frame = 0; frame < kFramesFromMenuLimit; ++frame) {
    player.Step();
    if (auto* session = engine::Object::FindObjectOfType<SessionManager>()) {
      ProfileStore* profile = ProfileStore::Instance();
      std::string kit;
      // Appended piece by piece: g++ 12 misreads " " + text, inlined, as overlapping copies.
      for (const std::u16string& item : profile->get_Kit()) kit.append(" ").append(engine::ToUtf8(item));
      std::cout << "phase shelter: " << (profile->get_PlayerInShelter() ? "back inside" : "left outside")
                << ", kit:" << (kit.empty() ? std::string(" none") : kit) << std::endl;
      return session;
    }
    GameManager* manager = engine::Object::FindObjectOfType<GameManager>();
    if (manager == nullptr) continue;
    if (!inLevel) {
      inLevel = true;
      std::cout << "phase level: " << engine::Object::FindObjectsOfType<Tile>().size() << " tiles, "
                << (manager->get_UsedFixedHouse() ? "a fixed house" : "a generated house") << std::endl;
    }
    if (manager->get_IsCollecting()) {
      if (!collecting) std::cout << "phase collection" << std::endl;
      collecting = true;
      policy.Act(*manager);
    } else if (collecting && !ending) {
      ending = true;
      std::cout << "phase end sequence: " << policy.get_Picked() << " items picked" << std::endl;
    }
  }
  std::cerr << "autoplay: the run did not reach the shelter\n";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) return Usage();
  const Options options = *parsed;

  engine::Player player;
  RegisterScenes(false);
  engine::SceneManager::LoadScene(framework_names::kStartupSceneName);
  // The settings load and apply the language over the first frames.
  for (int i = 0; i < 3; ++i) player.Step();
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) {
    std::cerr << "autoplay: the progress store did not start\n";
    return 1;
  }
  engine::Random::InitState(SeedFor(options.seed, 0));
  if (options.resume) {
    profile->ClearRunData();
    if (!profile->CheckSaveFile()) {
      std::cerr << "autoplay: no saved game to continue\n";
      return 1;
    }
    profile->set_ContinueSaved(true);
  } else if (options.fromMenu) {
    profile->DeleteSaveFile();
    profile->ClearRunData();
  } else {
    profile->DeleteSaveFile();
    PrepareNewRun(*profile);
  }
  SessionManager::set_SeedSource([seed = options.seed] { return SeedFor(seed, 0); });
  // The level's house too: one seed, one run from the menu to the end.
  GameManager::set_HouseSeedSource([seed = options.seed] { return static_cast<std::int32_t>(SeedFor(seed, 0)); });

  std::string lastDump;
  int daysEnded = 0;
  int firstDay = 0;
  bool finished = false;
  SessionManager* session = nullptr;
  std::u16string todaysEvent;
  Policy policy(options.seed);

  // The state the save wrote, not the live game: Saved arrives frames after the save, and
  // a slow disk may report a day's save after that day has already been played. The run
  // is over with the save of the day after the asked days.
  profile->get_Saved().AddListener([&](const std::filesystem::path&) {
    if (session == nullptr) return;
    lastDump = DumpSavedGame(profile->get_LastSavedPayload());
    if (SavedDay(profile->get_LastSavedPayload()) >= firstDay + options.days) finished = true;
  });
  // A save the game could not make ends the run: what follows would not be what a
  // player continuing tomorrow would find.
  bool saveFailed = false;
  profile->get_SaveFailed().AddListener([&](const std::filesystem::path& path, const std::string& why) {
    std::cerr << "autoplay: saving day " << profile->get_Day() << " to " << path.string() << " failed: " << why
              << "\n";
    saveFailed = true;
  });

  // Entered as the game enters it: through the loading scene.
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  if (loader == nullptr) {
    std::cerr << "autoplay: the scene-loading manager did not start\n";
    return 1;
  }
  if (options.fromMenu) {
    session = PlayFromMenu(player, *loader, options.seed);
  } else {
    loader->set_SceneName(std::string(session_names::kShelterSceneName));
    loader->BeginLoad(false);
    for (int frame = 0; frame < kFramesToEnterLimit && session == nullptr; ++frame) {
      player.Step();
      session = engine::Object::FindObjectOfType<SessionManager>();
    }
  }
  if (session == nullptr) {
    std::cerr << "autoplay: the shelter scene has no session\n";
    return 1;
  }
  firstDay = profile->get_Day();
  if (options.resume) {
    lastDump = DumpGameState(*profile, *session);
    if (options.days == 0) finished = true;
  }
  session->get_DayEnding().AddListener([&] {
    PrintDay(profile->get_Day(), *session, todaysEvent);
    ++daysEnded;
  });
  policy.StartDay(profile->get_Day());

  // From the menu the run goes on to its end: the end pages are read and the game leaves
  // for the run summary; the end pages and the summary take about as long as a day.
  const long frameLimit = (static_cast<long>(options.days) + (options.fromMenu ? 4 : 2)) * kFramesPerDayLimit;
  bool gameOver = false;
  bool endAsked = false;
  bool summary = false;
  for (long frame = 0; (options.fromMenu ? !summary : !finished) && !saveFailed && frame < frameLimit; ++frame) {
    player.Step();
    if (saveFailed) break;
    session = engine::Object::FindObjectOfType<SessionManager>();
    if (session == nullptr) {
      if (!options.fromMenu || !gameOver) break;  // left the shelter
      // The loading scene, then the run summary.
      if (engine::Object::FindObjectOfType<RunSummaryScreen>() != nullptr) {
        std::cout << "phase run summary: the game ended on day " << profile->get_Day() << std::endl;
        summary = true;
      }
      continue;
    }
    if (session->get_State() == SessionManager::kDayReady && !session->get_GameEnded()) {
      const EventAsset* current = session->get_Events().get_CurrentEvent();
      todaysEvent = current != nullptr ? current->get_Id() : std::u16string();
    }
    if (!gameOver && session->get_GameEnded() && session->get_EndSequenceStarted() &&
        session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled()) {
      std::cout << "game over on day " << profile->get_Day() << std::endl;
      gameOver = true;
      if (!options.fromMenu) {
        finished = true;
        break;
      }
    }
    if (options.fromMenu && finished && !endAsked && !session->get_GameEnded()) {
      // The asked days are played and saved and the game goes on: it is ended here as an
      // ending event ends it, so the run always reaches its summary.
      std::cout << "phase end: " << options.days << " days played, the game ends" << std::endl;
      endAsked = true;
      session->EndGameNow();
    }
    // Once the asked days are over the player waits: the last save may still be on its
    // way to the disk, and the next day must not start meanwhile. An ended game's pages
    // are read to the end.
    if (daysEnded >= options.days && !(options.fromMenu && session->get_GameEnded())) continue;
    if (policy.Act(*session, *profile)) policy.StartDay(profile->get_Day() + 1);
  }
  if (saveFailed) return 1;
  if (options.fromMenu && !summary) {
    std::cerr << "autoplay: the game did not reach the run summary\n";
    return 1;
  }
  if (!options.fromMenu && !finished) {
    std::cerr << "autoplay: the game did not reach the asked day\n";
    return 1;
  }
  if (!options.dumpPath.empty()) {
    std::ofstream out(options.dumpPath, std::ios::binary | std::ios::trunc);
    out << lastDump;
    if (!out) {
      std::cerr << "autoplay: cannot write " << options.dumpPath << "\n";
      return 1;
    }
  }
  return 0;
}
