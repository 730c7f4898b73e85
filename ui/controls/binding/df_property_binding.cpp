/*
 * Copies a value between two reflected members through a pair of accessors. Bind builds the pair
 * from the two references and makes a first copy from source to target. After that the base class
 * copies from Update, while the event-driven class copies when a hidden event binding calls one of
 * its mirror methods. Both classes share the accessors, the bound flag and the format decision.
 * The references and event names must be set before Bind reads them. A written setter can run code
 * that destroys the binding, so Update copies through local handles and a liveness guard.
 */
#include "ui/controls/binding/df_property_binding.h"

#include <span>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "ui/controls/binding/df_event_binding.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfPropertyBinding, engine::Behaviour) {
  r.Field("FormatString", &dfPropertyBinding::FormatString);
  r.Field("TwoWay", &dfPropertyBinding::TwoWay);
  r.Field("AutoBind", &dfPropertyBinding::AutoBind);
  r.Field("AutoUnbind", &dfPropertyBinding::AutoUnbind);
  // Registered with a getter only, so reflection can read the bound state but not set it.
  r.Property("IsBound", &dfPropertyBinding::get_IsBound);
}

ENGINE_REFLECT(dfEventDrivenPropertyBinding, dfPropertyBinding) {
  r.Field("SourceEventName", &dfEventDrivenPropertyBinding::SourceEventName);
  r.Field("TargetEventName", &dfEventDrivenPropertyBinding::TargetEventName);
  // The hidden event bindings look up both mirror methods by name, so these names must stay equal
  // to kMirrorSource and kMirrorTarget below.
  r.Method("MirrorSourceProperty", &dfEventDrivenPropertyBinding::MirrorSourceProperty);
  r.Method("MirrorTargetProperty", &dfEventDrivenPropertyBinding::MirrorTargetProperty);
}

ENGINE_REFLECT(dfSourceTextBinding, engine::Behaviour) {
  r.Property("Text", &dfSourceTextBinding::get_Text, &dfSourceTextBinding::set_Text);
  r.Property("IsBound", &dfSourceTextBinding::get_IsBound);
}

namespace {

constexpr std::string_view kInvalidReferences = "Invalid data binding configuration - Source:";
constexpr std::string_view kSourceTextCannotBind = "A source text binding has no source to bind";
constexpr char16_t kMirrorSource[] = u"MirrorSourceProperty";
constexpr char16_t kMirrorTarget[] = u"MirrorTargetProperty";

// Matches std::u16string exactly; a member of any other type, std::string included, counts as
// non-text.
bool IsText(const engine::TypeDesc& type) { return type.key == engine::TypeKey::Of<std::u16string>(); }

void Require(bool present, const char* parameter) {
  if (!present) throw ArgumentNullException(parameter);
}

}  // namespace

// ---- dfPropertyBinding ----

dfPropertyBinding* dfPropertyBinding::Bind(engine::Component* source, const std::u16string& sourceMember,
                                           engine::Component* target, const std::u16string& targetMember) {
  Require(source != nullptr, "source");
  return Bind(source->gameObject(), source, sourceMember, target, targetMember);
}

// Checks all arguments before AddComponent, so a refused call leaves no half-configured component
// on the host. The component is returned even when Bind logged an error and gave up, so callers
// who care must look at get_IsBound.
dfPropertyBinding* dfPropertyBinding::Bind(engine::GameObject* host, engine::Component* source,
                                           const std::u16string& sourceMember, engine::Component* target,
                                           const std::u16string& targetMember) {
  Require(host != nullptr, "hostObject");
  Require(source != nullptr, "sourceComponent");
  Require(target != nullptr, "targetComponent");
  Require(!sourceMember.empty(), "sourceProperty");
  Require(!targetMember.empty(), "targetProperty");
  // Its enable runs inside AddComponent, before the references are set, and binds nothing.
  dfPropertyBinding* binding = host->AddComponent<dfPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(source, sourceMember);
  binding->DataTarget = dfComponentMemberInfo(target, targetMember);
  binding->Bind();
  return binding;
}

// Enable and Start both try, because the references may be filled in between the two; once the
// first attempt has bound, the second does nothing.
void dfPropertyBinding::OnEnable() { AutoBindIfValid(); }
void dfPropertyBinding::Start() { AutoBindIfValid(); }
// With AutoUnbind off, the accessors survive a disable and the next enable finds the binding still
// bound. OnDestroy unbinds whatever the setting.
void dfPropertyBinding::OnDisable() {
  if (AutoUnbind) Unbind();
}
void dfPropertyBinding::OnDestroy() { Unbind(); }

void dfPropertyBinding::AutoBindIfValid() {
  if (AutoBind && !isBound_ && DataSource.get_IsValid() && DataTarget.get_IsValid()) Bind();
}

// Either accessor may come back null although both references were valid. One member can then be
// set while the other is null, which is why users of the pair test both pointers and not just one.
bool dfPropertyBinding::MakeAccessors() {
  if (!DataSource.get_IsValid() || !DataTarget.get_IsValid()) {
    engine::Debug::LogError(std::string(kInvalidReferences) + engine::ToUtf8(DataSource.ToString()) +
                            " Target:" + engine::ToUtf8(DataTarget.ToString()));
    return false;
  }
  sourceProperty_ = DataSource.GetProperty();
  targetProperty_ = DataTarget.GetProperty();
  return sourceProperty_ != nullptr && targetProperty_ != nullptr;
}

// Needs both accessors, so it runs after MakeAccessors. A float feeding a text member with
// "{0:F2}" is formatted, 2.5 becoming "2.50"; text feeding text is copied as it is.
void dfPropertyBinding::DecideFormat() {
  if (IsText(targetProperty_->get_PropertyType()) && !IsText(sourceProperty_->get_PropertyType()))
    useFormatString_ = !FormatString.empty();
}

void dfPropertyBinding::Bind() {
  if (isBound_) return;
  if (!MakeAccessors()) return;
  // Set before the first copy, because a format error in that copy disables the component and
  // Unbind returns early unless this flag is already true.
  isBound_ = true;
  DecideFormat();
  // A format error switches the binding off, which drops the accessors; the value is
  // still copied, unformatted.
  const std::shared_ptr<dfObservableProperty> target = targetProperty_;
  target->set_Value(FormatValue(sourceProperty_->get_Value()));
}

void dfPropertyBinding::Unbind() {
  if (!isBound_) return;
  sourceProperty_.reset();
  targetProperty_.reset();
  isBound_ = false;
}

// Tests the accessors and not isBound_, so an unbound component costs two pointer checks per
// frame.
void dfPropertyBinding::Update() {
  if (sourceProperty_ == nullptr || targetProperty_ == nullptr) return;
  // A written setter may destroy this binding; a format error unbinds it.
  const dfLivenessGuard guard(this);
  const std::shared_ptr<dfObservableProperty> source = sourceProperty_;
  const std::shared_ptr<dfObservableProperty> target = targetProperty_;
  // The source wins when both sides changed in the same frame: the target is overwritten, and
  // set_Value clears its changed flag, so the target's own change is not copied back.
  if (source->get_HasChanged()) {
    target->set_Value(FormatValue(source->get_Value()));
    if (!guard) return;
    // Clearing takes a fresh read of the source as its last value. It comes after the write, so a
    // change that the target's setter made to the source counts as seen and is not copied again
    // next frame.
    source->ClearChangedFlag();
  } else if (TwoWay && targetProperty_->get_HasChanged()) {
    // The value goes back without any formatting; the accessor converts it to the source member's
    // type.
    source->set_Value(target->get_Value());
    if (!guard) return;
    target->ClearChangedFlag();
  }
}

// Outside play mode the error is only logged and the component stays enabled.
void dfPropertyBinding::OnFormatError(const std::string& why) {
  engine::Debug::LogError(why);
  if (engine::Application::isPlaying()) set_enabled(false);
}

engine::Value dfPropertyBinding::FormatValue(const engine::Value& value) {
  // Called during every copy. The cache holds one entry and answers only for object values equal
  // to the last one, so a binding that alternates between two objects formats each time.
  if (!useFormatString_ || FormatString.empty()) return value;
  // The same object formats to the same text; numbers are values and format anew.
  if (value.type() == engine::ValueType::Object && !lastFormattedValue_.IsEmpty() && value == lastFormattedValue_)
    return engine::Value(lastFormattedText_);
  engine::FormatResult result = engine::FormatValues(FormatString, std::span<const engine::Value>(&value, 1));
  if (!result.ok()) {
    OnFormatError("Format error in " + engine::ToUtf8(FormatString) + ": " +
                  std::string(engine::FormatErrorName(result.error)));
    return value;
  }
  // Stored only after a successful format; a failed one leaves the previous value and text paired.
  lastFormattedValue_ = value;
  lastFormattedText_ = std::move(result.text);
  return engine::Value(lastFormattedText_);
}

// Demands equal member types, which Bind does not: a number feeding a text member can be bound yet
// gives false here.
bool dfPropertyBinding::CanSynchronize() const {
  if (!DataSource.get_IsValid() || !DataTarget.get_IsValid()) return false;
  return DataTarget.GetMemberType() == DataSource.GetMemberType();
}

std::u16string dfPropertyBinding::ToString() const { return DataSource.ToString() + u" -> " + DataTarget.ToString(); }

// ---- dfEventDrivenPropertyBinding ----

dfEventDrivenPropertyBinding* dfEventDrivenPropertyBinding::Bind(engine::Component* source,
                                                                 const std::u16string& sourceMember,
                                                                 const std::u16string& sourceEvent,
                                                                 engine::Component* target,
                                                                 const std::u16string& targetMember,
                                                                 const std::u16string& targetEvent) {
  Require(source != nullptr, "source");
  return Bind(source->gameObject(), source, sourceMember, sourceEvent, target, targetMember, targetEvent);
}

// An empty source event is refused, while an empty target event is allowed and makes the binding
// one-way. The event names are assigned before Bind because Bind uses them to decide which hidden
// bindings to create.
dfEventDrivenPropertyBinding* dfEventDrivenPropertyBinding::Bind(
    engine::GameObject* host, engine::Component* source, const std::u16string& sourceMember,
    const std::u16string& sourceEvent, engine::Component* target, const std::u16string& targetMember,
    const std::u16string& targetEvent) {
  Require(host != nullptr, "hostObject");
  Require(source != nullptr, "sourceComponent");
  Require(target != nullptr, "targetComponent");
  Require(!sourceMember.empty(), "sourceProperty");
  Require(!targetMember.empty(), "targetProperty");
  Require(!sourceEvent.empty(), "sourceEvent");
  auto* binding = host->AddComponent<dfEventDrivenPropertyBinding>();
  binding->DataSource = dfComponentMemberInfo(source, sourceMember);
  binding->DataTarget = dfComponentMemberInfo(target, targetMember);
  binding->SourceEventName = sourceEvent;
  binding->TargetEventName = targetEvent;
  binding->Bind();
  return binding;
}

// Adds a component to this binding's own game object that ties the named event of the given
// component to one of the mirror methods here. Unbind destroys it again.
dfEventBinding* dfEventDrivenPropertyBinding::BindEvent(engine::Component* component,
                                                        const std::u16string& eventName, const char16_t* mirror) {
  auto* binding = gameObject()->AddComponent<dfEventBinding>();
  binding->DataSource = dfComponentMemberInfo(component, eventName);
  binding->DataTarget = dfComponentMemberInfo(this, mirror);
  binding->Bind();
  return binding;
}

// Replaces the base version completely: the accessors are built the same way, but the per-frame
// copy gives way to one hidden binding for each event that has a name.
void dfEventDrivenPropertyBinding::Bind() {
  if (isBound_) return;
  if (!MakeAccessors()) return;
  if (!SourceEventName.empty())
    sourceEventBinding_ = engine::Ref<dfEventBinding>(BindEvent(DataSource.Component.get(), SourceEventName, kMirrorSource));
  if (!TargetEventName.empty()) {
    // A named target event makes the copy two-way; the TwoWay field plays no part here. The format
    // decision is skipped in that case, so plain values travel in both directions.
    targetEventBinding_ = engine::Ref<dfEventBinding>(BindEvent(DataTarget.Component.get(), TargetEventName, kMirrorTarget));
  } else {
    DecideFormat();
  }
  // The first copy is made here, since no event may fire for a value that is already present.
  MirrorSourceProperty();
  isBound_ = static_cast<bool>(sourceEventBinding_);
}

// Clearing the flag first makes a nested call return at once. Each hidden binding sits behind a
// reference that is empty if the component is already gone, and then only the reference is reset.
void dfEventDrivenPropertyBinding::Unbind() {
  if (!isBound_) return;
  isBound_ = false;
  for (engine::Ref<dfEventBinding>* binding : {&sourceEventBinding_, &targetEventBinding_}) {
    if (dfEventBinding* b = binding->get()) {
      // Unbound before it is destroyed, so it stops reacting to the event no matter when the
      // destruction takes effect.
      b->Unbind();
      engine::Object::Destroy(b);
    }
    *binding = {};
  }
}

// Formats without the cache of FormatValue, so each event produces a new text. After a format
// error the raw value is still written, through the local handle to the target accessor.
void dfEventDrivenPropertyBinding::MirrorSourceProperty() {
  if (sourceProperty_ == nullptr || targetProperty_ == nullptr) return;
  const std::shared_ptr<dfObservableProperty> target = targetProperty_;
  engine::Value value = sourceProperty_->get_Value();
  if (useFormatString_ && !FormatString.empty()) {
    engine::FormatResult result = engine::FormatValues(FormatString, std::span<const engine::Value>(&value, 1));
    if (result.ok()) value = engine::Value(std::move(result.text));
    else
      OnFormatError("Format error in " + engine::ToUtf8(FormatString) + ": " +
                    std::string(engine::FormatErrorName(result.error)));
  }
  target->set_Value(value);
}

// Writes the target's value back unformatted, which fits Bind leaving the format unused when a
// target event is named.
void dfEventDrivenPropertyBinding::MirrorTargetProperty() {
  if (sourceProperty_ == nullptr || targetProperty_ == nullptr) return;
  sourceProperty_->set_Value(targetProperty_->get_Value());
}

std::u16string dfEventDrivenPropertyBinding::ToString() const {
  return DataSource.ToString() + u" (" + SourceEventName + u") -> " + DataTarget.ToString() + u" (" + TargetEventName + u")";
}

// ---- dfSourceTextBinding ----

void dfSourceTextBinding::set_Text(std::u16string text) {
  // Setting the same text again leaves the bound flag alone; only a real change clears it.
  if (text == text_) return;
  isBound_ = false;
  text_ = std::move(text);
}

// Logs the game object's name so that the misconfigured component can be found in the scene, and
// changes no state.
void dfSourceTextBinding::Bind() { engine::Debug::LogError(std::string(kSourceTextCannotBind) + ": " + gameObject()->name()); }

std::u16string dfSourceTextBinding::ToString() const { return u"\"" + text_ + u"\" -> " + DataTarget.ToString(); }
