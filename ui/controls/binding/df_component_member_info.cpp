/*
 * Resolves a component and a member name into reflection data, afresh on each call with nothing
 * cached here. ComponentType supplies the type for the lookups; FindPublicMember serves the
 * validity check, the member type and the property wrapper, while GetMethod does its own wider
 * lookup. Failed lookups give null, but GetMemberType and GetProperty turn them into exceptions.
 */
#include "ui/controls/binding/df_component_member_info.h"

#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"

namespace {

constexpr std::string_view kMissingMemberText = "Member not found: ";
constexpr std::string_view kMemberSeparator = ".";
constexpr std::string_view kWrongKindText = "Member kind cannot be used here: ";
constexpr std::string_view kNotFieldOrPropertyPrefix = "Member '";
constexpr std::string_view kNotFieldOrPropertySuffix = "' is neither a field nor a property";
constexpr char16_t kNoComponent[] = u"Missing ComponentType";
constexpr char16_t kNoMember[] = u"[Missing MemberName]";

}  // namespace

const engine::TypeInfo* dfComponentMemberInfo::ComponentType() const {
  engine::Component* component = Component.get();
  return component == nullptr ? nullptr : engine::Reflection::InstanceOf(component).type;
}

// The "?" lets error texts be built with no component set, as in "Member not found: ?.Click".
std::string dfComponentMemberInfo::ComponentTypeName() const {
  const engine::TypeInfo* type = ComponentType();
  return type == nullptr ? std::string("?") : type->name();
}

// Null covers a missing component, an empty name and no public match alike.
const engine::MemberInfo* dfComponentMemberInfo::FindPublicMember() const {
  const engine::TypeInfo* type = ComponentType();
  if (type == nullptr || MemberName.empty()) return nullptr;
  return type->FindMember(std::u16string_view(MemberName), engine::Lookup::Public);
}

bool dfComponentMemberInfo::get_IsValid() const {
  return Component && !MemberName.empty() && FindPublicMember() != nullptr;
}

engine::TypeDesc dfComponentMemberInfo::GetMemberType() const {
  const engine::MemberInfo* member = FindPublicMember();
  if (member == nullptr)
    throw MissingMemberException(std::string(kMissingMemberText) + ComponentTypeName() + std::string(kMemberSeparator) +
                                 engine::ToUtf8(MemberName));
  switch (member->kind) {
    case engine::MemberKind::Field:
    case engine::MemberKind::Property:
    case engine::MemberKind::Method:
    case engine::MemberKind::Event: return member->type;
  }
  // Reached only by a kind outside the four above; the message carries its number.
  throw InvalidCastException(std::string(kWrongKindText) + std::to_string(static_cast<int>(member->kind)));
}

// Searches with Lookup::All, so a method found here does not prove that get_IsValid is true. A
// member of another kind gives null, not an exception.
const engine::MemberInfo* dfComponentMemberInfo::GetMethod() const {
  const engine::TypeInfo* type = ComponentType();
  if (type == nullptr || MemberName.empty()) return nullptr;
  const engine::MemberInfo* member = type->FindMember(std::u16string_view(MemberName), engine::Lookup::All);
  return member != nullptr && member->kind == engine::MemberKind::Method ? member : nullptr;
}

// Each call builds a new wrapper owned by the caller. The missing-member check must come first
// because the kind check dereferences the member.
std::unique_ptr<dfObservableProperty> dfComponentMemberInfo::GetProperty() const {
  const engine::MemberInfo* member = FindPublicMember();
  if (member == nullptr)
    throw MissingMemberException(std::string(kMissingMemberText) + ComponentTypeName() + std::string(kMemberSeparator) +
                                 engine::ToUtf8(MemberName));
  if (member->kind != engine::MemberKind::Field && member->kind != engine::MemberKind::Property)
    throw InvalidCastException(std::string(kNotFieldOrPropertyPrefix) + member->name +
                               std::string(kNotFieldOrPropertySuffix));
  return std::make_unique<dfObservableProperty>(Component.get(), *member);
}

// Does no member lookup, so a name that matches nothing is still printed. With both parts unset
// the text is "[Missing ComponentType].[Missing MemberName]"; the member placeholder brings its
// own brackets because only the type is bracketed here.
std::u16string dfComponentMemberInfo::ToString() const {
  const std::u16string type = Component ? engine::ToUtf16(ComponentTypeName()) : std::u16string(kNoComponent);
  const std::u16string member = MemberName.empty() ? std::u16string(kNoMember) : MemberName;
  return u"[" + type + u"]." + member;
}
