/*
 * Registers the shelter scene under its name and, when that scene is loaded, assembles it in code.
 * The session is filled first with its item catalogue, slot names and text pools. A separate
 * builder object then lays out the screen from that session, and only afterwards is the session's
 * own tree switched on.
 */
#include "simulation/shelter_scene.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/shelter_scene_journal.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant_pool.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// The event manager's seven text pools, in its pool order.
constexpr std::string_view kTextPoolAssets[] = {"journal/line_pool",    "journal/opening_pool", "journal/supply_pool",
                                                "journal/journal_pool", "journal/history_pool", "journal/event_pool",
                                                "journal/status_pool"};

}  // namespace

void BuildShelterScene() {
  // Built inactive so every reference is in place before the session wakes.
  engine::GameObject* root = engine::GameObject::Create("Shelter");
  root->SetActive(false);
  engine::GameObject* cameraObject = engine::GameObject::Create("JournalCamera", root->transform());
  cameraObject->set_tag(std::string(session_names::kJournalCameraTag));
  cameraObject->AddComponent<engine::Camera>()->set_clearFlags(engine::CameraClearFlags::Nothing);
  engine::GameObject* sessionObject = engine::GameObject::Create("Session", root->transform());
  auto* session = sessionObject->AddComponent<SessionManager>();
  ItemCatalogue* catalogue = session->get_ObjectRegistry();
  // The screen's item shelf gets one object per loaded item, so this has to come before the
  // builder wakes.
  catalogue->LoadItems();
  // The four household slots the registry's group tests walk.
  std::vector<std::u16string> slots;
  for (std::u16string_view name : sim_names::kFamilyNames) slots.emplace_back(name);
  session->get_Registry().set_SlotNames(std::move(slots));
  for (std::size_t i = 0; i < std::size(kTextPoolAssets); ++i) {
    // The array index is the pool number: entry 1, the opening pool, goes to pool 1, so reordering
    // the array would swap the texts.
    session->get_Events().set_TextPool(static_cast<int>(i), engine::Resources::Load<TextVariantPool>(kTextPoolAssets[i]));
  }
  // Has no parent, since under the inactive root it could not wake. It starts inactive because its
  // Awake builds nothing while root or session is null.
  engine::GameObject* screen = engine::GameObject::Create("ShelterScreen");
  screen->SetActive(false);
  auto* builder = screen->AddComponent<ShelterScreenBuilder>();
  builder->root = root;
  builder->session = session;
  // Awake runs here and builds the whole screen.
  screen->SetActive(true);
  root->SetActive(true);
}

void InstallShelter() {
  engine::SceneManager::RegisterScene(std::string(session_names::kShelterSceneName),
                                      [](engine::Scene) { BuildShelterScene(); });
}
