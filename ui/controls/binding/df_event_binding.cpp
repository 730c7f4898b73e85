/*
 * Turns two references held as data into a live subscription between components. Bind resolves
 * both sides, MakeHandler chooses between a direct call and a marked adapter, and Subscribe keeps
 * the token that Unbind later hands back. On the adapter route an event reaches a typed proxy
 * method, which packs its arguments and passes them to CallProxyEventHandler for the stored target
 * method. The component references are copied at bind time, so editing DataSource or DataTarget
 * afterwards does not disturb the existing subscription or its removal.
 */
#include "ui/controls/binding/df_event_binding.h"

#include "engine/debug.h"
#include "engine/routine.h"
#include "engine/text/utf16.h"
#include "ui/core/df_control.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_reflection_extensions.h"

ENGINE_REFLECT(dfEventBinding, engine::Behaviour) {
  r.Field("AutoBind", &dfEventBinding::AutoBind);
  r.Field("AutoUnbind", &dfEventBinding::AutoUnbind);
  r.Property("IsBound", &dfEventBinding::get_IsBound);
  r.Method("Bind", &dfEventBinding::Bind);
  r.Method("Unbind", &dfEventBinding::Unbind);
  // The adapters, in the order CreateEventProxyDelegate tries them.
  using M = engine::MemberAccess;
  r.Method("NotificationProxy", &dfEventBinding::NotificationProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("ComponentProxy", &dfEventBinding::ComponentProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("ControlProxy", &dfEventBinding::ControlProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("ChildControlProxy", &dfEventBinding::ChildControlProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("MouseEventProxy", &dfEventBinding::MouseEventProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("KeyEventProxy", &dfEventBinding::KeyEventProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("FocusEventProxy", &dfEventBinding::FocusEventProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("DragEventProxy", &dfEventBinding::DragEventProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("IntProxy", &dfEventBinding::IntProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("FloatProxy", &dfEventBinding::FloatProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("BoolProxy", &dfEventBinding::BoolProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("TextProxy", &dfEventBinding::TextProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("Vector2Proxy", &dfEventBinding::Vector2Proxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("Vector3Proxy", &dfEventBinding::Vector3Proxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("Vector4Proxy", &dfEventBinding::Vector4Proxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("QuaternionProxy", &dfEventBinding::QuaternionProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("PivotPointProxy", &dfEventBinding::PivotPointProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
  r.Method("TouchEventProxy", &dfEventBinding::TouchEventProxy, M::NonPublic).Marked<dfEventProxyAttribute>();
}

namespace {

constexpr std::string_view kInvalidReferences = "Invalid event binding configuration - Source:";
constexpr std::string_view kTargetMissing = "Event handler not found: ";
constexpr std::string_view kNoSource = "Source member is neither an event nor a handler field: ";
constexpr std::string_view kBindError = "Event binding failed - Source: ";
constexpr std::string_view kNoAdapter = "No event adapter fits the event's signature";
constexpr std::string_view kBadArity = "Target method takes neither the event's parameters nor none";
constexpr std::string_view kParameterMismatch = "Target method's parameters do not fit the event's";
constexpr std::string_view kNotHandlerField = "Source field does not hold handlers";
constexpr std::string_view kCallFailed = "Event handler call failed: ";

// The event's parameter can take a value of the adapter's: the same type, or the
// adapter's type derives from the event's.
bool Takes(const engine::TypeDesc& eventParameter, const engine::TypeDesc& adapterParameter) {
  // Identical types match without a registry lookup. An adapter type that is not registered can
  // match in this way only.
  if (eventParameter.key == adapterParameter.key) return true;
  const engine::TypeInfo* adapter = engine::Reflection::Find(adapterParameter.key);
  return adapter != nullptr && adapter->IsA(eventParameter.key);
}

bool SignatureIsCompatible(const std::vector<engine::TypeDesc>& eventParameters,
                           const std::vector<engine::TypeDesc>& adapterParameters) {
  // The counts must agree before the loop, which indexes both lists by the same position. Two
  // empty lists are compatible, which is how an event without parameters finds NotificationProxy.
  if (eventParameters.size() != adapterParameters.size()) return false;
  for (std::size_t i = 0; i < eventParameters.size(); ++i) {
    if (!Takes(eventParameters[i], adapterParameters[i])) return false;
  }
  return true;
}

// A direct handler passes the event's arguments on: each parameter takes its argument.
bool DirectFits(const std::vector<engine::TypeDesc>& eventParameters, const engine::MemberInfo& method) {
  // The caller must have checked that both parameter counts are equal, since the method's list is
  // indexed by the event's size.
  for (std::size_t i = 0; i < eventParameters.size(); ++i) {
    const engine::TypeDesc& target = method.parameters[i];
    // Value parameters are let through without comparing types, so an int argument for a float
    // parameter passes here and the outcome is left to invoke, whose error the handler logs. For
    // other types the argument's type must be the target's or derive from it.
    if (target.isValue || target.key == eventParameters[i].key) continue;
    const engine::TypeInfo* given = engine::Reflection::Find(eventParameters[i].key);
    if (given == nullptr || !given->IsA(target.key)) return false;
  }
  return true;
}

// The marker keeps the class's ordinary methods out of the adapter search. Without it an event
// with no parameters would match Bind, which is registered ahead of NotificationProxy and has an
// equally empty parameter list.
bool IsMarkedAdapter(const engine::MemberInfo& member) {
  for (const engine::TypeKey marker : member.markers) {
    if (marker == engine::TypeKey::Of<dfEventProxyAttribute>()) return true;
  }
  return false;
}

}  // namespace

// Both OnEnable and Start make the attempt, so references that become valid between the two are
// still picked up. Once the first attempt has bound, isBound_ turns the second into a no-op.
void dfEventBinding::OnEnable() { AutoBindIfValid(); }
void dfEventBinding::Start() { AutoBindIfValid(); }
void dfEventBinding::OnDisable() {
  // With AutoUnbind off the subscription outlives disabling, and events keep reaching the target
  // until Unbind is called or the component is destroyed.
  if (AutoUnbind) Unbind();
}
void dfEventBinding::OnDestroy() { Unbind(); }

void dfEventBinding::AutoBindIfValid() {
  // Validity is tested here first so that an incomplete binding is skipped silently. The same
  // references passed to an explicit Bind produce an error message, unless the source is entirely
  // unset.
  if (AutoBind && !isBound_ && DataSource.get_IsValid() && DataTarget.get_IsValid()) Bind();
}

void dfEventBinding::Bind() {
  if (isBound_) return;
  // An unset source reference: nothing to bind, nothing to say.
  if (!DataSource.Component && DataSource.MemberName.empty()) return;
  if (!DataSource.get_IsValid() || !DataTarget.get_IsValid()) {
    engine::Debug::LogError(std::string(kInvalidReferences) + engine::ToUtf8(DataSource.ToString()) +
                            " Target:" + engine::ToUtf8(DataTarget.ToString()));
    return;
  }
  // These copies must be in place before Subscribe runs: it binds the source member to
  // sourceComponent_, and MakeHandler captures targetComponent_ in the direct handler.
  sourceComponent_ = DataSource.Component;
  targetComponent_ = DataTarget.Component;
  const engine::MemberInfo* method = DataTarget.GetMethod();
  // Reached when the target name passes the validity test without being an instance method, for
  // example when it names a public field.
  if (method == nullptr) {
    engine::Debug::LogError(std::string(kTargetMissing) + DataTarget.ComponentTypeName() + "." +
                            engine::ToUtf8(DataTarget.MemberName));
    sourceComponent_ = {};
    targetComponent_ = {};
    return;
  }
  const engine::TypeInfo* sourceType = DataSource.ComponentType();
  const std::string name = engine::ToUtf8(DataSource.MemberName);
  // An event of the name takes precedence. Fields are searched only when there is no such event,
  // so an event that fails to subscribe does not fall back to a field.
  if (const engine::MemberInfo* event = sourceType->FindMember(name, engine::MemberKind::Event, engine::Lookup::Public)) {
    if (Subscribe(*event, *method)) sourceEvent_ = event;
  } else {
    const engine::MemberInfo* field = nullptr;
    for (const engine::MemberInfo* candidate : dfReflectionExtensions::GetAllFields(sourceType)) {
      if (candidate->name == name) {
        field = candidate;
        break;
      }
    }
    if (field == nullptr) {
      engine::Debug::LogError(std::string(kNoSource) + engine::ToUtf8(DataSource.ToString()));
    } else if (Subscribe(*field, *method)) {
      sourceField_ = field;
    }
  }
  // Exactly one of the two pointers is set, and only after Subscribe succeeded, so together they
  // tell whether there is anything to undo.
  isBound_ = sourceEvent_ != nullptr || sourceField_ != nullptr;
  if (!isBound_) {
    // A failed attempt drops its references, so a later Bind starts from a clean state and the
    // components are not tied to an unbound binding.
    sourceComponent_ = {};
    targetComponent_ = {};
    targetMethod_ = nullptr;
    targetParameters_.clear();
  }
}

void dfEventBinding::Fail(const std::string& why) {
  // Disabling also stops the binding from retrying in its current state. isBound_ is still false
  // at this point, so an OnDisable that follows finds nothing to unbind.
  set_enabled(false);
  engine::Debug::LogError(std::string(kBindError) + engine::ToUtf8(DataSource.ToString()) + " -> " +
                          DataTarget.ComponentTypeName() + "." + engine::ToUtf8(DataTarget.MemberName) + ": " + why);
}

bool dfEventBinding::Subscribe(const engine::MemberInfo& source, const engine::MemberInfo& method) {
  if (!source.subscribe) {
    // A field that holds no handlers.
    Fail(std::string(kNotHandlerField));
    return false;
  }
  // The handler is built before anything is subscribed, so a signature that does not fit leaves
  // the source untouched.
  engine::DynamicHandler handler = MakeHandler(source, method);
  if (!handler) return false;
  const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(sourceComponent_.get()), &source);
  // The token is the only handle on this subscription; Unbind needs it together with the same
  // source member.
  token_ = source.subscribe(bound.object, std::move(handler));
  return true;
}

// The choice depends on the parameter count and the result type. Take an event with parameters
// (dfControl*, int). A void method with two fitting parameters is called directly. A method with
// none goes through IntProxy and the arguments are dropped. A method with two parameters and a
// result also goes through IntProxy, with the arguments passed on. A method with one parameter is
// refused. For an event without parameters, a void method without parameters takes the direct
// route.
engine::DynamicHandler dfEventBinding::MakeHandler(const engine::MemberInfo& source, const engine::MemberInfo& method) {
  const std::vector<engine::TypeDesc>& parameters = source.parameters;
  const engine::Ref<dfEventBinding> self(this);
  if (method.parameters.size() == parameters.size() && method.type.key == engine::TypeKey::Of<void>()) {
    if (!DirectFits(parameters, method)) {
      Fail(std::string(kParameterMismatch));
      return {};
    }
    // The handler may be called after either component is gone, so it holds references it can test
    // instead of raw pointers. The captured method is the registry's description, not a local of
    // this function.
    return [self, target = targetComponent_, &method](std::span<const engine::Value> args) {
      if (!self || !target) return;
      const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(target.get()), &method);
      const engine::InvokeResult result = method.invoke(bound.object, args);
      if (!result.ok()) engine::Debug::LogError(std::string(kCallFailed) + std::string(engine::ReflectErrorName(result.error)));
    };
  }
  // An empty parameter list is accepted for every event, because CallProxyEventHandler then passes
  // no arguments. Only the counts are compared on this route; an error reported by invoke is
  // logged at call time.
  if (!method.parameters.empty() && method.parameters.size() != parameters.size()) {
    engine::Debug::LogError(std::string(kBindError) + engine::ToUtf8(DataSource.ToString()) + ": " + std::string(kBadArity));
    return {};
  }
  // CreateEventProxyDelegate: the first marked adapter whose parameters fit the event's.
  const engine::MemberInfo* adapter = nullptr;
  // The adapters are registered as non-public, so the search has to cover members of any access.
  // It stops at the first match, which makes registration order significant when several adapters
  // fit.
  for (const engine::MemberInfo* candidate : engine::Reflection::Of<dfEventBinding>()->Members(engine::Lookup::All)) {
    if (candidate->kind == engine::MemberKind::Method && IsMarkedAdapter(*candidate) &&
        SignatureIsCompatible(parameters, candidate->parameters)) {
      adapter = candidate;
      break;
    }
  }
  if (adapter == nullptr) {
    engine::Debug::LogError(std::string(kBindError) + engine::ToUtf8(DataSource.ToString()) + ": " + std::string(kNoAdapter));
    return {};
  }
  // An adapter receives only the event's arguments, so the method to call and its parameter list
  // are left in the binding for CallProxyEventHandler to read.
  targetMethod_ = &method;
  targetParameters_ = method.parameters;
  return [self, adapter](std::span<const engine::Value> args) {
    if (!self) return;
    adapter->invoke(static_cast<dfEventBinding*>(self.get()), args);
  };
}

// The target's result is examined only for a routine to start. The returned value is empty in
// every case, whether the call succeeded, failed or was skipped.
engine::Value dfEventBinding::CallProxyEventHandler(std::span<const engine::Value> args) {
  engine::Component* target = targetComponent_.get();
  if (targetMethod_ == nullptr || target == nullptr) return {};
  const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(target), targetMethod_);
  // The target method may destroy this binding or its own component. The guard is set up before
  // the call so that neither is used afterwards if one of them is gone.
  const dfLivenessGuard guard(this, target);
  engine::InvokeResult result =
      targetMethod_->invoke(bound.object, targetParameters_.empty() ? std::span<const engine::Value>() : args);
  if (!guard) return {};
  if (!result.ok()) {
    engine::Debug::LogError(std::string(kCallFailed) + std::string(engine::ReflectErrorName(result.error)));
    return {};
  }
  if (engine::Routine* routine = result.Boxed<engine::Routine>()) {
    // Coroutines run on a Behaviour, so a routine returned by any other kind of component is not
    // started.
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) behaviour->StartCoroutine(std::move(*routine));
  }
  return {};
}

void dfEventBinding::Unbind() {
  if (!isBound_) return;
  // Cleared before the handler is removed, so a nested Unbind returns at once.
  isBound_ = false;
  const engine::MemberInfo* source = sourceField_ != nullptr ? sourceField_ : sourceEvent_;
  engine::Component* component = sourceComponent_.get();
  // A source that went away took its handlers with it; a static one needs no object.
  if (source != nullptr && (component != nullptr || source->isStatic)) {
    const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(component), source);
    source->unsubscribe(bound.object, token_);
  }
  sourceComponent_ = {};
  targetComponent_ = {};
  sourceEvent_ = nullptr;
  sourceField_ = nullptr;
  token_ = 0;
  // An adapter call that arrives after this point finds no method and returns without doing
  // anything.
  targetMethod_ = nullptr;
  targetParameters_.clear();
}

std::u16string dfEventBinding::ToString() const {
  return DataSource.ToString() + u" -> " + DataTarget.ToString();
}

namespace {
// The argument array lives on this stack frame, so the span is valid only while the target method
// is being called.
void CallWith(dfEventBinding& binding, const engine::Value& first) {
  const engine::Value args[] = {first};
  binding.CallProxyEventHandler(args);
}
void CallWith(dfEventBinding& binding, const engine::Value& first, const engine::Value& second) {
  const engine::Value args[] = {first, second};
  binding.CallProxyEventHandler(args);
}
}  // namespace

// The empty span suits a target without parameters, the only kind that an event with no parameters
// can reach.
void dfEventBinding::NotificationProxy() { CallProxyEventHandler({}); }
void dfEventBinding::ComponentProxy(engine::Component* sender) { CallWith(*this, sender); }
void dfEventBinding::ControlProxy(dfControl* sender) { CallWith(*this, sender); }
void dfEventBinding::ChildControlProxy(dfControl* container, dfControl* child) { CallWith(*this, container, child); }
void dfEventBinding::MouseEventProxy(dfControl* sender, dfMouseEventArgs* args) {
  CallWith(*this, sender, engine::Value::Lend(args));
}
void dfEventBinding::KeyEventProxy(dfControl* sender, dfKeyEventArgs* args) {
  CallWith(*this, sender, engine::Value::Lend(args));
}
void dfEventBinding::FocusEventProxy(dfControl* sender, dfFocusEventArgs* args) {
  CallWith(*this, sender, engine::Value::Lend(args));
}
void dfEventBinding::DragEventProxy(dfControl* sender, dfDragEventArgs* args) {
  CallWith(*this, sender, engine::Value::Lend(args));
}
void dfEventBinding::TouchEventProxy(dfControl* sender, dfTouchEventArgs* args) {
  CallWith(*this, sender, engine::Value::Lend(args));
}
void dfEventBinding::IntProxy(dfControl* sender, int value) { CallWith(*this, sender, value); }
void dfEventBinding::FloatProxy(dfControl* sender, float value) { CallWith(*this, sender, value); }
void dfEventBinding::BoolProxy(dfControl* sender, bool value) { CallWith(*this, sender, value); }
// The text is this method's own copy and is not needed again, so it is moved into the argument
// value.
void dfEventBinding::TextProxy(dfControl* sender, std::u16string value) { CallWith(*this, sender, std::move(value)); }
void dfEventBinding::Vector2Proxy(dfControl* sender, engine::Vector2 value) { CallWith(*this, sender, value); }
void dfEventBinding::Vector3Proxy(dfControl* sender, engine::Vector3 value) { CallWith(*this, sender, value); }
void dfEventBinding::Vector4Proxy(dfControl* sender, engine::Vector4 value) { CallWith(*this, sender, value); }
void dfEventBinding::QuaternionProxy(dfControl* sender, engine::Quaternion value) { CallWith(*this, sender, value); }
void dfEventBinding::PivotPointProxy(dfControl* sender, dfPivotPoint value) {
  // The adapter is matched by dfPivotPoint, but the target method receives the enumerator's
  // integer value. A void method on the direct route gets the event's own argument instead.
  CallWith(*this, sender, static_cast<int>(value));
}
