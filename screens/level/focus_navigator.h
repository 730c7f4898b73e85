#pragma once
// Keyboard focus moves between toolkit controls: arrow keys and Tab (Shift+Tab back)
// focus the control set for each direction.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/core/df_control.h"

class FocusNavigator : public engine::Behaviour {
 public:
  static constexpr int kTab = 9, kUp = 273, kDown = 274, kRight = 275, kLeft = 276;

  void Start() override;
  void OnEnable() override;
  void FocusDefault();
  // The toolkit's key-down message of this object's control.
  void OnKeyDown(dfControl* control, dfKeyEventArgs* args);

  // Scene data.
  void set_FocusOnStart(bool value) { focusOnStart_ = value; }
  void set_FocusOnEnable(bool value) { focusOnEnable_ = value; }
  void set_Left(dfControl* value) { left_ = value; }
  void set_Right(dfControl* value) { right_ = value; }
  void set_Up(dfControl* value) { up_ = value; }
  void set_Down(dfControl* value) { down_ = value; }
  void set_Next(dfControl* value) { next_ = value; }
  void set_Previous(dfControl* value) { previous_ = value; }
  void set_Default(dfControl* value) { default_ = value; }

 private:
  void FocusOwnControl();

  bool focusOnStart_ = false;
  bool focusOnEnable_ = false;
  engine::Ref<dfControl> left_;
  engine::Ref<dfControl> right_;
  engine::Ref<dfControl> up_;
  engine::Ref<dfControl> down_;
  engine::Ref<dfControl> next_;
  engine::Ref<dfControl> previous_;
  engine::Ref<dfControl> default_;
};
