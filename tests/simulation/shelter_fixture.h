#pragma once
// A small shelter scene for the simulation tests: one managers object with the progress
// store, the item catalogue and the session, a few catalogue items, and helpers to add
// characters (each with the scene object that actions address by name), to pin the
// next random draw and to count the values of a save block.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/profile_store.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace shelter_test {

using engine::u16;

// A seed whose first integer draw Range(0, 100) is `value`, so a test can decide the
// outcome of the next chance roll without reaching into the generator.
inline int SeedForFirstDraw(int value, int min = 0, int max = 100) {
  for (int seed = 1; seed < 1000000; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(min, max) == value) return seed;
  }
  ADD_FAILURE() << "no seed gives " << value;
  return 1;
}

inline void PinNextDraw(int value, int min = 0, int max = 100) {
  engine::Random::InitState(SeedForFirstDraw(value, min, max));
}

// Number of values in a block (each value is one tagged item of the stream).
inline int CountValues(const std::vector<std::uint8_t>& data) {
  engine::BinaryReader reader(data);
  int count = 0;
  while (!reader.AtEnd()) {
    auto tag = reader.PeekTag();
    if (!tag) return -1;
    bool ok = false;
    switch (*tag) {
      case engine::StreamTag::Bool: ok = reader.ReadBool().ok(); break;
      case engine::StreamTag::Int32: ok = reader.ReadInt32().ok(); break;
      case engine::StreamTag::Int64: ok = reader.ReadInt64().ok(); break;
      case engine::StreamTag::Float: ok = reader.ReadFloat().ok(); break;
      case engine::StreamTag::Double: ok = reader.ReadDouble().ok(); break;
      case engine::StreamTag::Text: ok = reader.ReadText(1 << 20).ok(); break;
      case engine::StreamTag::Bytes: ok = reader.ReadBytes(1 << 20).ok(); break;
      case engine::StreamTag::Count: ok = reader.ReadCount(1 << 20).ok(); break;
    }
    if (!ok) return -1;
    ++count;
  }
  return count;
}

class ShelterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(12345);
    managers_ = engine::GameObject::Create("managers");
    profile = managers_->AddComponent<ProfileStore>();
    session = managers_->AddComponent<SessionManager>();
    catalogue = session->get_ObjectRegistry();
    catalogue->set_Items({
        ItemCatalogue::CreateTemplate(sim_names::kSupplyAItemName, u"Soup", true),
        ItemCatalogue::CreateTemplate(sim_names::kSupplyBItemName, u"Water", true),
        ItemCatalogue::CreateTemplate(sim_names::kReservedItemName, u"Medkit", true, 0, u"medkit_used"),
        ItemCatalogue::CreateTemplate(sim_names::kGuardItemName, u"Gas mask", true),
        ItemCatalogue::CreateTemplate(sim_names::kNightGuardItemName, u"Padlock", true),
        ItemCatalogue::CreateTemplate(u"radio", u"Radio", true),
        ItemCatalogue::CreateTemplate(u"axe", u"Axe", true),
        ItemCatalogue::CreateTemplate(u"map", u"Map", true),
        ItemCatalogue::CreateTemplate(u"rifle", u"Rifle", true),
    });
    session->set_Profile(profile);
  }

  CharacterRegistry& registry() { return session->get_Registry(); }
  EventManager& events() { return session->get_Events(); }
  SuppliesManager& supplies() { return session->get_Supplies(); }

  // A main-list member with the scene object that actions find by its name.
  CharacterStats& AddMember(std::u16string_view name, bool alive = true) {
    registry().AddCharacter(name, alive, false);
    engine::GameObject::Create(engine::ToUtf8(name));
    return *registry().FindByName(name, false);
  }
  CharacterStats& AddOutsider(std::u16string_view name) {
    registry().AddCharacter(name, false, true);
    engine::GameObject::Create(engine::ToUtf8(name));
    return *registry().FindByName(name, true);
  }
  // A scene object named like an item, so item actions have their target.
  void AddItemObject(std::u16string_view id) { engine::GameObject::Create(engine::ToUtf8(id)); }

  // An event owned by the test and copied into the journal's pool.
  EventAsset* AddEvent(int category, std::shared_ptr<EventAsset> asset, bool reset = true) {
    events().AddEvents(category, {asset}, reset);
    EventManager::Pool* pool = nullptr;
    switch (category) {
      case EventManager::kMain: pool = &events().get_MainEvents(); break;
      case EventManager::kKeyed: pool = &events().get_KeyedEvents(); break;
      case EventManager::kFiller: pool = &events().get_FillerEvents(); break;
      case EventManager::kExpedition: pool = &events().get_ExpeditionEvents(); break;
      case EventManager::kNight: pool = &events().get_NightEvents(); break;
      default: pool = &events().get_ScenarioEvents(); break;
    }
    return pool->back();
  }

  static std::shared_ptr<EventAsset> MakeEvent(std::u16string_view id) {
    auto e = std::make_shared<EventAsset>();
    e->set_Id(id);
    return e;
  }

  engine::Player player;
  engine::GameObject* managers_ = nullptr;
  ProfileStore* profile = nullptr;
  ItemCatalogue* catalogue = nullptr;
  SessionManager* session = nullptr;
};

}  // namespace shelter_test
