#pragma once
// A running shelter for the session tests: the persistent managers with the progress
// store, a survival game on the normal difficulty with a chosen household and kit, the
// shelter scene built as the game builds it, and a clock driven frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/file_write_queue.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/time.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "simulation/character_stats.h"
#include "simulation/ration_buttons.h"
#include "simulation/session_manager.h"
#include "simulation/shelter_scene.h"
#include "simulation/simulation_names.h"
#include "ui/controls/df_sprite.h"
#include "world/scene/random_child_activator.h"

namespace session_test {

inline std::vector<std::u16string> FamilyKit(int soup = 3, int water = 3);

class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionManager::set_SeedSource([] { return 4242; });
    CreatePersistentManagers();
    CreateProgressStore();
    // The settings load and apply the language over the first frames.
    Step(3);
    profile = ProfileStore::Instance();
    ASSERT_NE(profile, nullptr);
  }
  void TearDown() override {
    SessionManager::set_SeedSource({});
    engine::SystemInfo::ClearSystemLanguage();
  }

  // English texts, as a player's device would pick them (the settings apply the language
  // when a scene loads; these tests build the shelter directly).
  void UseEnglish() {
    engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English);
    SettingsManager::Instance()->SelectLanguage(SettingsManager::GetDeviceLanguageCode());
    SettingsManager::Instance()->Apply();
  }

  // A survival game (mode 4, normal): the player is Ted; `kit` lists who and what came in.
  void NewRun(std::vector<std::u16string> kit, int mode = 4) {
    profile->ClearRunData();
    auto definitions = GameDefinition::LoadAllForMode(mode);
    ASSERT_TRUE(definitions && !definitions->empty());
    profile->set_GameDefinition(definitions->front());
    profile->set_Difficulty(2);
    profile->set_PlayerCharacter(1);
    profile->set_PlayerInShelter(true);
    profile->set_RunContinues(true);
    profile->set_Kit(std::move(kit));
  }

  SessionManager* StartShelter() {
    BuildShelterScene();
    session = engine::Object::FindObjectOfType<SessionManager>();
    return session;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) player.Step();
  }
  // The scene's path runner: a sprite crossing one short path of each set, woken now.
  RandomChildActivator* MakeCrosser() {
    engine::GameObject* object = engine::GameObject::Create("Crosser");
    object->SetActive(false);
    object->AddComponent<dfSprite>();
    auto* runner = object->AddComponent<RandomChildActivator>();
    for (auto* set : {&runner->mirroredPaths, &runner->plainPaths}) {
      auto* path = engine::GameObject::Create("Path")->AddComponent<WaypointPath>();
      path->CreateNode({0, 0, 0});
      path->CreateNode({1, 0, 0});
      set->emplace_back(path);
    }
    object->SetActive(true);
    return runner;
  }
  // Lets the saves made so far reach the disk and be reported (in the next frame).
  void FinishSaves() {
    engine::FileWriteQueue::WaitAll();
    Step();
  }
  void RunFor(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0f))); }
  // Steps until `done` holds; false when it did not within `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      player.Step();
    }
    return done();
  }
  // Until the day's journal waits for the player.
  // A new family run in the shelter, at its first day's pages.
  void StartFamilyDay() {
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
  }

  bool RunToDayReady() {
    return RunUntil([&] { return session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled(); });
  }
  // Turns from the day's title to the final page, giving no rations.
  void ReadToFinalPage() {
    for (int guard = 0; guard < 40 && session->get_State() != SessionManager::kFinalPage; ++guard) {
      ASSERT_TRUE(RunUntil([&] {
        return session->get_TurnsEnabled() && session->get_TurnGateOpen() && session->get_Presenter()->get_KeepPage();
      }));
      if (session->get_Presenter()->get_IsRunning()) {
        session->PauseJournal();
        ASSERT_TRUE(RunUntil([&] { return !session->get_Presenter()->get_Busy(); }));
      }
      session->PageForward();
    }
    ASSERT_EQ(session->get_State(), SessionManager::kFinalPage);
  }
  // From the final page through the night to the next day's title page.
  void EndDay() {
    ASSERT_TRUE(RunUntil([&] { return session->get_TurnGateOpen(); }));
    if (!session->CanEndDay()) session->ChooseOption1();
    session->PageForward();
  }

  // Removes the shelter scene's objects so a table row can build a fresh one.
  void DropShelter() {
    // The session's root, and the screen and camera built live beside it.
    for (const char* name : {"Shelter", "ShelterScreen", "JournalUI", "JournalUICamera"}) {
      if (engine::GameObject* root = engine::GameObject::Find(name)) engine::Object::DestroyImmediate(root);
    }
    Step();
    session = nullptr;
  }

  CharacterStats* Member(std::u16string_view name) { return session->get_Registry().FindByName(name, false); }

  engine::Player player;
  ProfileStore* profile = nullptr;
  SessionManager* session = nullptr;
};

// The family and a few supplies, as a survival kit lists them.
inline std::vector<std::u16string> FamilyKit(int soup, int water) {
  std::vector<std::u16string> kit = {std::u16string(sim_names::kCharacterName2),
                                     std::u16string(sim_names::kCharacterName3)};
  for (int i = 0; i < soup; ++i) kit.emplace_back(sim_names::kSupplyAItemName);
  for (int i = 0; i < water; ++i) kit.emplace_back(sim_names::kSupplyBItemName);
  kit.emplace_back(u"radio");
  return kit;
}

}  // namespace session_test
