#pragma once
// A toggle: a click flips its on state (while interactable); the check graphic shows
// while it is on, and value changed is raised with the new state on every change. In a
// group, turning one toggle on turns the others off, and unless the group allows none,
// the toggle that is on cannot be turned off by itself: the group keeps one on.
#include <vector>

#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);

  bool isOn() const { return isOn_; }
  // Raises value changed when the state changes (a group may refuse turning off).
  void set_isOn(bool value);
  // Changes the state without raising value changed (a view restoring a setting).
  void SetIsOnWithoutNotify(bool value);

  // Shown while on (its enabled flag follows the state).
  Graphic* checkGraphic() const { return checkGraphic_.get(); }
  void set_checkGraphic(Graphic* value);
  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* value);

  UIEvent<bool>& valueChanged() { return valueChanged_; }

  void OnPointerClick(const PointerEvent& event) override;
  unsigned takes() const override { return Selectable::takes() | kClick; }

  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  // `notify` false leaves value changed unraised.
  void Set(bool value, bool notify);
  void ShowCheck();
  bool isOn_ = false;
  Ref<Graphic> checkGraphic_;
  Ref<ToggleGroup> group_;
  UIEvent<bool> valueChanged_;
};

class ToggleGroup final : public Behaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void set_allowSwitchOff(bool value) { allowSwitchOff_ = value; }
  bool AnyTogglesOn() const;
  // The toggles that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every toggle off (raising their value changed) when none is required.
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Join(Toggle* toggle);
  void Leave(Toggle* toggle);
  // `on` was turned on: the others go off.
  void TurnedOn(Toggle* on);
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
