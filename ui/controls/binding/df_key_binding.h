#pragma once
// dfKeyBinding runs a named method of a component when a key, with exactly the given
// modifiers, goes down while a control receives key input. The method is looked up on
// every press, so renaming it inside the target reference takes effect at once. The
// binding listens only while enabled, with itself as the handler's owner.
#include "engine/behaviour.h"
#include "engine/input/key_code.h"
#include "engine/ref.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/core/df_control.h"

class dfControl;
class dfKeyEventArgs;

class dfKeyBinding : public engine::Behaviour {
 public:
  dfControl* get_Control() const { return control_.get(); }
  void set_Control(dfControl* value);
  engine::KeyCode get_KeyCode() const { return keyCode_; }
  void set_KeyCode(engine::KeyCode value) { keyCode_ = value; }
  bool get_AltPressed() const { return altPressed_; }
  void set_AltPressed(bool value) { altPressed_ = value; }
  bool get_ControlPressed() const { return controlPressed_; }
  void set_ControlPressed(bool value) { controlPressed_ = value; }
  bool get_ShiftPressed() const { return shiftPressed_; }
  void set_ShiftPressed(bool value) { shiftPressed_ = value; }
  dfComponentMemberInfo& get_Target() { return target_; }
  void set_Target(dfComponentMemberInfo value);

  // Subscribes to the control's key-down event; without a live control it logs and
  // stays unbound.
  void Bind();
  void Unbind();
  bool get_IsBound() const { return isBound_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void OnKeyDown(dfControl* control, dfKeyEventArgs* args);

 private:
  void BindIfReady();

  engine::Ref<dfControl> control_;
  engine::KeyCode keyCode_ = engine::KeyCode::None;
  bool shiftPressed_ = false;
  bool altPressed_ = false;
  bool controlPressed_ = false;
  dfComponentMemberInfo target_;
  bool isBound_ = false;
};
