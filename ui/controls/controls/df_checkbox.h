#pragma once
// dfCheckbox: a check box or toggle. It draws nothing itself: a child control is the
// check mark, shown exactly while checked, and an optional label carries the text. A
// click, or Space while focused, toggles it. Boxes that name the same group container
// are radio buttons: checking one unchecks the others, and clicking a checked one
// leaves it checked.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/text/controls/df_label.h"

class dfCheckbox : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfcheckbox"};
  static constexpr std::string_view kCheckChangedMessage = "OnCheckChanged";
  static constexpr std::u16string_view kNoLabelText = u"[LABEL NOT SET]";
  static constexpr int kSpaceKeyCode = 32;
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  dfPropertyChangedEvent<bool> CheckChanged;

  bool get_IsChecked() const { return isChecked_; }
  void set_IsChecked(bool value);
  dfControl* get_CheckIcon() const { return checkIcon_.get(); }
  void set_CheckIcon(dfControl* value);
  dfLabel* get_Label() const { return label_.get(); }
  void set_Label(dfLabel* value);
  dfControl* get_GroupContainer() const { return group_.get(); }
  void set_GroupContainer(dfControl* value);
  bool get_ClickWhenSpacePressed() const { return clickWhenSpacePressed_; }
  void set_ClickWhenSpacePressed(bool value) { clickWhenSpacePressed_ = value; }
  // The label's text; kNoLabelText without a label.
  std::u16string get_Text() const;
  // Sets the label's text; nothing without a label.
  void set_Text(std::u16string_view value);

  bool get_CanFocus() const override { return get_IsEnabled() && get_IsVisible(); }
  void OnClick(dfMouseEventArgs* args) override;
  void OnKeyPress(dfKeyEventArgs* args) override;
  void Start() override;

 protected:
  // Sends the check message up the hierarchy, raises CheckChanged, shows or hides the
  // check mark.
  virtual void OnCheckChanged();

 private:
  // Unchecks the other checked boxes of the group, then checks this one.
  void handleGroupedCheckboxChecked();

  bool isChecked_ = false;
  engine::Ref<dfControl> checkIcon_;
  engine::Ref<dfLabel> label_;
  engine::Ref<dfControl> group_;
  bool clickWhenSpacePressed_ = true;
};
