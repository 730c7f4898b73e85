#pragma once
// The rate-this-game prompt: RatePrompt decides when the menu comes up whether the popup
// is due (after every third finished game, until the player rates or declines for good);
// RatePopup is the menu page that holds the popup and its buttons.
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/static_reset.h"
#include "screens/menu/panel_switch.h"

namespace engine {
class GameObject;
}
class MenuController;
class RatePopup;

class RatePrompt final : public engine::Behaviour {
 public:
  // Preference keys: 1 while the player may still be asked; how often the popup opened;
  // finished games since it last opened.
  static constexpr std::u16string_view kPromptEnabledKey = u"RatePromptEnabled";
  static constexpr std::u16string_view kTimesShownKey = u"RatePromptShown";
  static constexpr std::u16string_view kGamesSinceKey = u"RatePromptGames";
  // The store page the rate button opens.
  static constexpr std::string_view kStoreAddress = "https://store.example.org/app/shelter";

  // Set when a game has ended since the last check.
  inline static bool PromptDue = false;
  static void ResetStatics() { PromptDue = false; }

  void Start() override;
  void CheckAndShow();
  void ResetPrefs();
  void PrintPrefs();

  void set_Popup(RatePopup* popup) { popup_ = popup; }

 private:
  engine::Ref<RatePopup> popup_;
};

inline const bool kRatePromptResetRegistered = (engine::StaticReset::Register(&RatePrompt::ResetStatics), true);

class RatePopup final : public PanelSwitch {
 public:
  int get_LinkedPage() const override { return 1; }

  void Show() { Open(true); }
  // Shows the repeat-only object from the second prompt on, then opens the page 1.5 s later.
  void Open(bool firstPrompt);
  engine::Routine ShowRoutine();
  void OnRate();
  void OnNever();
  void OnLater();
  void OnClose();

  void set_RepeatOnlyObject(engine::GameObject* object) { repeatOnly_ = object; }
  void set_Controller(MenuController* controller);

 private:
  engine::Ref<engine::GameObject> repeatOnly_;
  engine::Ref<MenuController> controller_;
};
