#pragma once
// dfEventBinding: connects a registered event (or handler-list field) of one component to
// a registered method of another, both named in data. The method runs directly when its
// parameters are the event's; a parameterless method, a method that returns a routine,
// or one whose result differs runs through an adapter that matches the event's
// signature. A binding that cannot subscribe says so when it binds and stays unbound.
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/reflection.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_pivot_point.h"

class dfControl;

// Marks the adapter methods of dfEventBinding in the registry.
struct dfEventProxyAttribute {};

// Groups the toolkit's event-handler types for editors; nothing reads it at run time.
class dfEventCategoryAttribute {
 public:
  explicit dfEventCategoryAttribute(std::string category) : Category(std::move(category)) {}
  const std::string& get_Category() const { return Category; }
  void set_Category(std::string category) { Category = std::move(category); }
  std::string Category;
};

class dfEventBinding : public engine::Behaviour {
 public:
  dfComponentMemberInfo DataSource;
  dfComponentMemberInfo DataTarget;
  bool AutoBind = true;
  bool AutoUnbind = true;

  void Bind();
  void Unbind();
  bool get_IsBound() const { return isBound_; }
  std::u16string ToString() const;

  // The common dispatch of the adapters: calls the target method with the event's
  // arguments (or none when it takes none) and starts a returned routine on the target.
  engine::Value CallProxyEventHandler(std::span<const engine::Value> args);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Adapters, one per event signature of the toolkit, in the order they are tried.
  void NotificationProxy();
  void ComponentProxy(engine::Component* sender);
  void ControlProxy(dfControl* sender);
  void ChildControlProxy(dfControl* container, dfControl* child);
  void MouseEventProxy(dfControl* sender, dfMouseEventArgs* args);
  void KeyEventProxy(dfControl* sender, dfKeyEventArgs* args);
  void FocusEventProxy(dfControl* sender, dfFocusEventArgs* args);
  void DragEventProxy(dfControl* sender, dfDragEventArgs* args);
  void IntProxy(dfControl* sender, int value);
  void FloatProxy(dfControl* sender, float value);
  void BoolProxy(dfControl* sender, bool value);
  void TextProxy(dfControl* sender, std::u16string value);
  void Vector2Proxy(dfControl* sender, engine::Vector2 value);
  void Vector3Proxy(dfControl* sender, engine::Vector3 value);
  void Vector4Proxy(dfControl* sender, engine::Vector4 value);
  void QuaternionProxy(dfControl* sender, engine::Quaternion value);
  void PivotPointProxy(dfControl* sender, dfPivotPoint value);
  void TouchEventProxy(dfControl* sender, dfTouchEventArgs* args);

 private:
  void AutoBindIfValid();
  // Subscribes to a registered event or handler list; false with a message logged.
  bool Subscribe(const engine::MemberInfo& source, const engine::MemberInfo& method);
  // The dynamic handler for the event's parameters, or empty when none fits.
  engine::DynamicHandler MakeHandler(const engine::MemberInfo& source, const engine::MemberInfo& method);
  void Fail(const std::string& why);

  bool isBound_ = false;
  engine::Ref<engine::Component> sourceComponent_;
  engine::Ref<engine::Component> targetComponent_;
  const engine::MemberInfo* sourceEvent_ = nullptr;
  const engine::MemberInfo* sourceField_ = nullptr;
  engine::SubscriptionToken token_ = 0;
  const engine::MemberInfo* targetMethod_ = nullptr;
  std::vector<engine::TypeDesc> targetParameters_;
};
