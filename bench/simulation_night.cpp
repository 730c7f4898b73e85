// One night of the shelter simulation for a full shelter of four: the day's event chosen
// and resolved, the countdown, delayed actions, the supplies' day end, every daily
// update, the day reset and the night-event roll. Pools of 20 and 2,000 events show how
// the night grows with the pool; the reference row is the same night with empty pools
// (daily updates and supplies only), the fixed cost every night pays. A pick starts at a
// random event and stops at the first available one, so the cost follows the share of
// unavailable events, not the pool size; the last rows show the worst case.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/profile_store.h"
#include "simulation/event_asset.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "support/alloc_counter.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// A repeatable event with a few conditions and effects, like the shipped ones.
std::shared_ptr<EventAsset> MakeEvent(int i, bool available) {
  auto e = std::make_shared<EventAsset>();
  e->set_Id(u"bench_" + engine::ToText16(i));
  e->set_Once(false);
  EventCondition& day = e->AddCondition();
  day.set_Kind(available ? EventConditionKind::DayAbove : EventConditionKind::DayBelow);
  day.set_Operand(0);
  EventCondition& alive = e->AddCondition();
  alive.set_Kind(EventConditionKind::Active);
  alive.set_Subject(sim_names::kAnyMemberKeyword);
  EventCondition& optional = e->AddCondition();
  optional.set_Required(false);
  optional.set_Kind(EventConditionKind::StockAAbove);
  optional.set_Operand(-1);
  // Effects that keep the family alive, so every night does the same work.
  EventAction& up = e->AddAction(e->PositiveActions());
  up.set_Kind(EventActionKind::AddStatB);
  up.set_Target(sim_names::kAnyMemberKeyword);
  up.set_Amount(1);
  EventAction& all = e->AddAction(e->PositiveActions());
  all.set_Kind(EventActionKind::AddStatD);
  all.set_Target(sim_names::kAllMembersKeyword);
  all.set_Amount(2);
  EventAction& counter = e->AddAction(e->PositiveActions());
  counter.set_Kind(EventActionKind::IncrementSessionInt);
  counter.set_Target(u"nights");
  return e;
}

struct Shelter {
  Shelter(int poolSize, bool available) {
    engine::Random::InitState(4242);
    engine::GameObject* managers = engine::GameObject::Create("managers");
    profile = managers->AddComponent<ProfileStore>();
    session = managers->AddComponent<SessionManager>();
    catalogue = session->get_ObjectRegistry();
    catalogue->set_Items({ItemCatalogue::CreateTemplate(sim_names::kSupplyAItemName, u"Soup"),
                          ItemCatalogue::CreateTemplate(sim_names::kSupplyBItemName, u"Water")});
    session->set_Profile(profile);
    for (std::u16string_view name : sim_names::kFamilyNames) {
      session->get_Registry().AddCharacter(name, true, false);
      engine::GameObject::Create(engine::ToUtf8(name));
    }
    std::vector<std::shared_ptr<EventAsset>> main, filler, night;
    for (int i = 0; i < poolSize; ++i) (i % 2 == 0 ? main : filler).push_back(MakeEvent(i, available));
    for (int i = 0; i < poolSize / 10; ++i) night.push_back(MakeEvent(100000 + i, available));
    EventManager& events = session->get_Events();
    events.AddEvents(EventManager::kMain, main, true);
    events.AddEvents(EventManager::kFiller, filler, true);
    events.AddEvents(EventManager::kNight, night, false);
    session->get_Supplies().set_StockA(50.0f);
    session->get_Supplies().set_StockB(50.0f);
    profile->set_Day(2);
  }

  void Night() {
    EventManager& events = session->get_Events();
    SuppliesManager& supplies = session->get_Supplies();
    const int today = profile->get_Day();
    events.ChooseDailyEvent(false, today, true);
    // The day's rations: one each of both supplies for every member.
    supplies.PlanRations(4, true);
    if (events.get_CurrentEvent() != nullptr) events.ResolveCurrentEvent(today, false);
    session->RaiseDayEnding();
    events.TickCountdown();
    profile->set_Day(today + 1);
    events.RunDelayedActions();
    supplies.EndDay();
    bool returned = false;
    session->get_Registry().RunDailyUpdates(today + 1, returned);
    events.ResetDay();
    events.RollNightEvent(1, today + 1);
    // Keep the shelter stocked, and the day inside every event's window, so every night
    // does the same work however many nights the benchmark runs.
    if (supplies.get_StockA() < 10.0f) supplies.set_StockA(50.0f), supplies.set_StockB(50.0f);
    if (profile->get_Day() > 5000) profile->set_Day(2);
  }

  engine::Player player;
  ProfileStore* profile = nullptr;
  ItemCatalogue* catalogue = nullptr;
  SessionManager* session = nullptr;
};

// range(1) = 0: no event of the pools is available, so every pick walks the whole pool.
void BM_Night(benchmark::State& state) {
  Shelter shelter(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 8; ++i) shelter.Night();  // warm: lists reach their working size
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) shelter.Night();
  if (shelter.session->CountPresentMembers() != 4) state.SkipWithError("the family did not stay together");
  state.counters["allocs_per_night"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
  state.counters["pool"] = static_cast<double>(state.range(0));
  const engine::Value* resolved = shelter.session->get_Events().get_SessionVariables().Find(u"nights");
  state.counters["events_resolved"] = resolved != nullptr ? resolved->AsInt() : 0;
}

}  // namespace

// Reference: empty pools, the cost of the daily updates and the supplies alone.
BENCHMARK(BM_Night)->Name("Night/reference_no_events")->Args({0, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Night)->Name("Night/pool")->Args({20, 1})->Args({2000, 1})->Unit(benchmark::kMicrosecond);
// Worst case: the picks find nothing and walk every event's conditions.
BENCHMARK(BM_Night)->Name("Night/pool_none_available")->Args({20, 0})->Args({2000, 0})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
