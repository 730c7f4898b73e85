#pragma once
// The survival session of the shelter scene: it holds the journal view, the supplies,
// the item catalogue, the character registry and the event manager, publishes the
// session's events, and owns the queued sound cues and its block of the save stream.
//
// This file holds the session's state, accessors, queries, cue slots and events; the day
// flow, page flow and coroutines build on it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/event_manager.h"
#include "simulation/supplies_manager.h"

namespace engine {
class GameObject;
}
class ItemCatalogue;

class SessionManager : public engine::Behaviour, public ILocatable {
 public:
  SessionManager();
  ~SessionManager() override;

  // [SECTION] accessors; the pointers are lent for the length of a call
  CharacterRegistry& get_Registry() { return registry_; }
  EventManager& get_Events() { return events_; }
  SuppliesManager& get_Supplies() { return supplies_; }
  // The progress store: the one set on this session, else the running instance.
  ProfileStore* get_Profile() const;
  void set_Profile(ProfileStore* profile) { profile_ = profile; }
  JournalView* get_Presenter() { return &presenter_; }
  ItemCatalogue* get_ObjectRegistry() const;
  void set_ObjectRegistry(ItemCatalogue* catalogue);
  bool get_RefreshSuspended() const { return refreshSuspended_; }
  void ResumeRefresh() { refreshSuspended_ = false; }
  void SuspendRefresh() { refreshSuspended_ = true; }
  bool get_GameEnded() const { return gameEnded_; }
  void set_GameEnded(bool v) { gameEnded_ = v; }

  // [SECTION] queries
  // Main-list characters that are neither dead, away nor inactive.
  int CountPresentMembers() const;
  int CountActiveMembers() const { return CountPresentMembers(); }

  // [SECTION] scene objects (through the journal view's control helpers)
  void SetObjectShown(engine::GameObject* object, bool shown);
  bool IsObjectShown(engine::GameObject* object) const;
  bool SetObjectShownByName(std::u16string_view name, bool shown, engine::GameObject* parent);
  bool IsNamedControlVisible(std::u16string_view name) const;

  // [SECTION] sound cues. Channel A plays in the night sequence, channel B in the day
  // setup; each has an exact slot (played by name) and a variant slot.
  bool QueueCueAExact(std::u16string_view sound, int priority) { return Queue(0, sound, priority); }
  bool QueueCueAVariant(std::u16string_view sound, int priority) { return Queue(1, sound, priority); }
  bool QueueCueBExact(std::u16string_view sound, int priority) { return Queue(2, sound, priority); }
  bool QueueCueBVariant(std::u16string_view sound, int priority) { return Queue(3, sound, priority); }
  bool HasCueA() const { return !cues_[0].empty() || !cues_[1].empty(); }
  bool HasCueB() const { return !cues_[2].empty() || !cues_[3].empty(); }
  const std::u16string& get_Cue(int slot) const { return cues_[static_cast<std::size_t>(slot)]; }
  int get_CuePriority(int slot) const { return cuePriorities_[static_cast<std::size_t>(slot)]; }
  void ClearCues(int channel);

  // [SECTION] player actions reached from events
  void SetSidePanelHidden(bool hidden);
  bool get_SideControlLocked() const { return sideControlLocked_; }
  void AddAchievementProgress(std::u16string_view name, int amount);
  // Raises the choice prompt event when the day's question is still unanswered.
  void NotifyOpenQuestion();

  // [SECTION] events
  // Raised in the night sequence once the day's event is resolved, before the day advances.
  engine::Event<>& get_DayEnding() { return dayEnding_; }
  // Raised near the end of the day setup, after the day's texts are composed.
  engine::Event<>& get_DayComposed() { return dayComposed_; }
  // Raised when the session goes away: every cached session lookup drops its reference.
  engine::Event<>& get_Released() { return released_; }
  // Raised when the day's question is left open.
  engine::Event<>& get_ChoicePromptShown() { return choicePromptShown_; }
  // Raised when the first answer of the day is recorded.
  engine::Event<>& get_ChoicePromptHidden() { return choicePromptHidden_; }
  void RaiseDayEnding() { dayEnding_.Invoke(); }
  void RaiseDayComposed() { dayComposed_.Invoke(); }
  void Teardown();

  void OnDestroy() override;
  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }

 private:
  bool Queue(int slot, std::u16string_view sound, int priority);

  engine::Event<> dayEnding_;
  engine::Event<> dayComposed_;
  engine::Event<> released_;
  engine::Event<> choicePromptShown_;
  engine::Event<> choicePromptHidden_;
  JournalView presenter_;
  SuppliesManager supplies_;
  engine::Ref<ItemCatalogue> catalogue_;
  CharacterRegistry registry_;
  EventManager events_;
  bool gameEnded_ = false;
  bool refreshSuspended_ = true;
  bool sideControlLocked_ = false;
  std::array<std::u16string, 4> cues_;
  std::array<int, 4> cuePriorities_{};
  engine::Ref<ProfileStore> profile_;
  bool tornDown_ = false;
  // Handed over by the service locator; taking the session out of its table.
  std::function<void()> unregister_;
};
