#include "simulation/session_manager.h"

#include "engine/game_object.h"
#include "framework/achievement_store.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "simulation/simulation_names.h"
#include "world/item_catalogue.h"

namespace {
constexpr std::u16string_view kProgressAchievementA = u"ach_radio_progress";
constexpr std::u16string_view kProgressAchievementB = u"ach_trader_progress";
constexpr std::u16string_view kProgressStatA = u"progress_radio_count";
constexpr std::u16string_view kProgressStatB = u"progress_trader_count";
}  // namespace

SessionManager::SessionManager() = default;
SessionManager::~SessionManager() = default;

ProfileStore* SessionManager::get_Profile() const {
  if (ProfileStore* profile = profile_.get()) return profile;
  return ProfileStore::Instance();
}

ItemCatalogue* SessionManager::get_ObjectRegistry() const { return catalogue_.get(); }
void SessionManager::set_ObjectRegistry(ItemCatalogue* catalogue) { catalogue_ = catalogue; }

int SessionManager::CountPresentMembers() const {
  int count = 0;
  for (const CharacterStats* c : registry_.GetList(false))
    if (!c->get_IsDead() && !c->get_IsAway() && !c->get_IsInactive()) ++count;
  return count;
}

void SessionManager::SetObjectShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) JournalView::SetChildControlsEnabled(object, shown);
}

bool SessionManager::IsObjectShown(engine::GameObject* object) const { return JournalView::IsControlVisible(object); }

bool SessionManager::SetObjectShownByName(std::u16string_view name, bool shown, engine::GameObject* parent) {
  return JournalView::FindAndSetChildControls(name, shown, parent) != nullptr;
}

bool SessionManager::IsNamedControlVisible(std::u16string_view name) const {
  const engine::GameObject* object = JournalView::FindChildControl(name, nullptr);
  return object != nullptr && JournalView::IsControlVisible(object);
}

bool SessionManager::Queue(int slot, std::u16string_view sound, int priority) {
  std::u16string& name = cues_[static_cast<std::size_t>(slot)];
  int& stored = cuePriorities_[static_cast<std::size_t>(slot)];
  if (!name.empty() && priority < stored) return false;
  name = std::u16string(sound);
  stored = priority;
  return true;
}

void SessionManager::ClearCues(int channel) {
  for (int slot = channel * 2; slot < channel * 2 + 2; ++slot) {
    cues_[static_cast<std::size_t>(slot)].clear();
    cuePriorities_[static_cast<std::size_t>(slot)] = 0;
  }
}

void SessionManager::SetSidePanelHidden(bool hidden) {
  sideControlLocked_ = hidden;
  if (hidden) presenter_.SetSideControlVisible(false, true, true);
}

void SessionManager::AddAchievementProgress(std::u16string_view name, int amount) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  if (name == sim_names::kProgressNameA)
    settings->get_Achievements().AddProgress(kProgressAchievementA, kProgressStatA, amount, 30, false, false);
  else if (name == sim_names::kProgressNameB)
    settings->get_Achievements().AddProgress(kProgressAchievementB, kProgressStatB, amount, 3, false, false);
}

void SessionManager::NotifyOpenQuestion() {
  if (events_.get_Presentation() == 1 && events_.get_Answer() == 0) choicePromptShown_.Invoke();
}

void SessionManager::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  released_.Invoke();
}

void SessionManager::OnDestroy() { Teardown(); }
