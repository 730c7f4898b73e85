/*
 * Listens to one control's key-down event and invokes a parameterless method when the key and
 * modifiers match. Enabling and starting both try to bind, disabling unbinds, and the setters for
 * the control and the target end a running subscription without renewing it, so Bind must be
 * called again after such a change.
 */
#include "ui/controls/binding/df_key_binding.h"

#include "engine/debug.h"
#include "engine/text/utf16.h"
#include "ui/core/df_control.h"

ENGINE_REFLECT(dfKeyBinding, engine::Behaviour) {
  r.Property("Control", &dfKeyBinding::get_Control, &dfKeyBinding::set_Control);
  r.Property("KeyCode", &dfKeyBinding::get_KeyCode, &dfKeyBinding::set_KeyCode);
  r.Property("AltPressed", &dfKeyBinding::get_AltPressed, &dfKeyBinding::set_AltPressed);
  r.Property("ControlPressed", &dfKeyBinding::get_ControlPressed, &dfKeyBinding::set_ControlPressed);
  r.Property("ShiftPressed", &dfKeyBinding::get_ShiftPressed, &dfKeyBinding::set_ShiftPressed);
  r.Property("IsBound", &dfKeyBinding::get_IsBound);
  r.Method("Bind", &dfKeyBinding::Bind);
  r.Method("Unbind", &dfKeyBinding::Unbind);
}

namespace {
constexpr std::string_view kNoControl = "Key binding has no control to watch: ";
constexpr std::string_view kTakesParameters = "Key binding target method takes parameters: ";
}  // namespace

void dfKeyBinding::set_Control(dfControl* value) {
  // Unbind finds the listener through control_, so it has to run before the reference is replaced;
  // otherwise the old control would keep calling this binding.
  if (isBound_) Unbind();
  control_ = engine::Ref<dfControl>(value);
}

void dfKeyBinding::set_Target(dfComponentMemberInfo value) {
  if (isBound_) Unbind();
  target_ = std::move(value);
}

void dfKeyBinding::OnEnable() { BindIfReady(); }
void dfKeyBinding::Start() { BindIfReady(); }
void dfKeyBinding::OnDisable() { Unbind(); }

void dfKeyBinding::BindIfReady() {
  // An incomplete setup is passed over silently here, whereas an explicit Bind without a control
  // logs an error.
  if (!isBound_ && control_ && target_.get_IsValid()) Bind();
}

void dfKeyBinding::Bind() {
  // Dropping the earlier listener first keeps a repeated Bind from registering the handler twice.
  if (isBound_) Unbind();
  dfControl* control = control_.get();
  if (control == nullptr) {
    engine::Debug::LogError(std::string(kNoControl) + gameObject()->name());
    return;
  }
  control->KeyDown.AddListener(this, &dfKeyBinding::OnKeyDown);
  isBound_ = true;
}

void dfKeyBinding::Unbind() {
  // When the control is already gone there is no listener to remove, but the flag is still
  // cleared.
  if (dfControl* control = control_.get()) control->KeyDown.RemoveListener(this, &dfKeyBinding::OnKeyDown);
  isBound_ = false;
}

void dfKeyBinding::OnKeyDown(dfControl*, dfKeyEventArgs* args) {
  if (args->KeyCode != static_cast<int>(keyCode_)) return;
  // Modifiers must match exactly in both directions. With only shiftPressed_ set, Shift plus the
  // key fires, while Control, Shift and the key together do not.
  if (args->Shift != shiftPressed_ || args->Control != controlPressed_ || args->Alt != altPressed_) return;
  // Looked up per press; the event is not marked used, so it goes on as usual.
  const engine::MemberInfo* method = target_.GetMethod();
  engine::Component* component = target_.Component.get();
  if (method == nullptr || component == nullptr) return;
  // The call below supplies no arguments, so a method that expects some is refused here.
  if (!method->parameters.empty()) {
    engine::Debug::LogError(std::string(kTakesParameters) + engine::ToUtf8(target_.ToString()));
    return;
  }
  const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(component), method);
  method->invoke(bound.object, {});
}
