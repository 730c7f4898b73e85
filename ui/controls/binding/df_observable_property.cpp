/*
 * Gives uniform read and write access to one field or property of an object and detects changes by
 * polling. The constructors resolve the member and take a first value; after that get_HasChanged
 * compares the live value with the last one kept, and set_Value or ClearChangedFlag sets a new
 * baseline. Once the target is gone, reads give an empty value and writes do nothing.
 */
#include "ui/controls/binding/df_observable_property.h"

#include <string>

#include "engine/debug.h"
#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"

namespace {

constexpr std::string_view kNoMemberText = "Member not found: ";
constexpr std::string_view kMemberParameter = "propertyName";
constexpr std::string_view kNotFieldOrPropertyText = "Member is neither a field nor a property: ";
constexpr std::string_view kNotReadableText = "Property has no get accessor: ";
constexpr std::string_view kImpossibleCastText = "Value cannot be converted to the type of property ";

const engine::MemberInfo& FindPublicInstance(engine::Object* target, std::u16string_view name) {
  const engine::Instance instance = engine::Reflection::InstanceOf(target);
  const engine::MemberInfo* member =
      instance.type == nullptr ? nullptr : instance.type->FindMember(name, engine::Lookup::PublicInstance);
  // An object whose type is not registered ends here as well, with the same exception as an
  // unknown name.
  if (member == nullptr) throw ArgumentException(std::string(kNoMemberText) + engine::ToUtf8(name), std::string(kMemberParameter));
  return *member;
}

}  // namespace

dfObservableProperty::dfObservableProperty(engine::Object* target, std::u16string_view memberName)
    : dfObservableProperty(target, FindPublicInstance(target, memberName)) {}

dfObservableProperty::dfObservableProperty(engine::Object* target, const engine::MemberInfo& member)
    : target_(target), member_(&member) {
  if (member.kind != engine::MemberKind::Field && member.kind != engine::MemberKind::Property)
    throw InvalidCastException(std::string(kNotFieldOrPropertyText) + member.name);
  const engine::BoundMember bound = engine::Bind(engine::Reflection::InstanceOf(target), &member);
  // object_ and writable_ must be set before the first read and write below, since get_Value and
  // Write depend on them.
  object_ = bound.object;
  writable_ = member.writable && !member.isConst;
  // Read, keep, write straight back: a property's setter runs once with its own value.
  lastValue_ = get_Value();
  Write(lastValue_);
  hasChanged_ = false;
}

engine::Value dfObservableProperty::get_Value() const {
  if (!target_ || object_ == nullptr) return {};
  if (!member_->readable || !member_->get) {
    engine::Debug::Log(std::string(kNotReadableText) + member_->name);
    return {};
  }
  return member_->get(object_);
}

void dfObservableProperty::set_Value(const engine::Value& value) {
  // The baseline is the value requested, not the one the setter ends up storing. If 150 is
  // assigned and the setter limits it to 100, the next get_HasChanged compares 100 with 150 and
  // reports a change.
  lastValue_ = value;
  Write(value);
  hasChanged_ = false;
}

bool dfObservableProperty::get_HasChanged() {
  // A detected change stays reported until it is cleared. If the value goes from 5 to 7 and back
  // to 5, a poll made at 7 keeps the result true, while without that poll the change goes
  // unnoticed.
  if (hasChanged_) return true;
  hasChanged_ = get_Value() != lastValue_;
  return hasChanged_;
}

void dfObservableProperty::ClearChangedFlag() {
  hasChanged_ = false;
  lastValue_ = get_Value();
}

void dfObservableProperty::Write(const engine::Value& value) {
  // Writing to a read-only or constant member is ignored without a message, which also lets the
  // constructor's write-back run for such members.
  if (!writable_ || !member_->set || !target_ || object_ == nullptr) return;
  const engine::ReflectError error = member_->set(object_, value, true);
  switch (error) {
    case engine::ReflectError::None: return;
    case engine::ReflectError::ImpossibleCast:
    case engine::ReflectError::ArgumentType:
      // A property refuses a value of an impossible type and stays as it is; a field
      // passes the failure on.
      if (member_->kind == engine::MemberKind::Property) {
        engine::Debug::LogError(std::string(kImpossibleCastText) + member_->name + ": " + value.DebugText());
        return;
      }
      throw InvalidCastException(std::string(kImpossibleCastText) + member_->name);
    case engine::ReflectError::OutOfRange:
      // Range and format failures are thrown for fields and properties alike, so they can also
      // leave the constructor.
      throw OverflowException("Value was out of range for " + member_->name + ": " + value.DebugText());
    default:
      throw FormatException("Value was not in a correct format for " + member_->name + ": " + value.DebugText());
  }
}
