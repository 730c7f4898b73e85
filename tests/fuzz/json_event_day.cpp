// An event file played in a game: the event read as the shipped ones are, added to the
// day, night and trip pools of a new game and made its first day's event, then two
// nights and the days after them played. Its conditions meet the session when the day's choice and the pools
// ask them, its start, outcome, delayed and after actions run on the session's members,
// stocks and items, and its setup commands on the scene. The answer to a question is 1
// or 2 by the input's length, so both outcomes are reached.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/profile_store.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kNights = 2;

std::shared_ptr<EventAsset> ReadEvent(std::span<const std::uint8_t> bytes) {
  const nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return nullptr;
  auto asset = std::make_shared<EventAsset>();
  std::string error;
  try {
    if (!asset->ReadJson(json, error)) return nullptr;
  } catch (const nlohmann::json::exception&) {
    return nullptr;  // a field of the wrong JSON type: the file is rejected
  }
  return asset;
}

void MakeTheDaysEvent(SessionManager& session, const std::shared_ptr<EventAsset>& asset) {
  EventManager& events = session.get_Events();
  for (int pool : {EventManager::kMain, EventManager::kNight, EventManager::kExpedition, EventManager::kFiller})
    events.AddEvents(pool, {asset}, true);
  events.AddEvents(EventManager::kKeyed, {asset}, true);
  EventAsset* event = events.get_KeyedEvents().back();
  const int day = session.get_Profile() != nullptr ? session.get_Profile()->get_Day() : 1;
  // Today's event whatever its conditions say, as a scenario's event is; offered again the
  // next day when they hold today, and taken then when they hold then.
  const bool available = event->IsAvailable(event, u"", day);
  events.SetCurrentEvent(event);
  event->RunStartActions();
  if (available) events.Schedule(event, day + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Game& game = fuzz::Game::Get();
  const std::shared_ptr<EventAsset> asset = ReadEvent(fuzz::SpanOf(data, size));
  if (asset == nullptr) return 0;
  game.PlayNewGame([&](SessionManager& session) { MakeTheDaysEvent(session, asset); }, kNights, size % 2 == 0 ? 1 : 2);
  return 0;
}
