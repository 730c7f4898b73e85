/*
 * Keeps a run-time data object together with the name of its type, so member types can be looked
 * up by name before an object exists. The two change together: an object of a registered type
 * replaces the name, and a different name clears the object. Each property request builds a new
 * accessor on the current object.
 */
#include "ui/controls/binding/df_data_object_proxy.h"

#include "engine/debug.h"
#include "engine/text/utf16.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfDataObjectProxy, engine::Behaviour) {
  r.Event("DataChanged", &dfDataObjectProxy::DataChanged);
  r.Property("TypeName", &dfDataObjectProxy::get_TypeName, &dfDataObjectProxy::set_TypeName);
  r.Property("HasData", &dfDataObjectProxy::get_HasData);
}

namespace {
constexpr std::string_view kUnknownType = "No registered type has the data object type name: ";
}  // namespace

void dfDataObjectProxy::set_Data(engine::Object* value) {
  if (value == data_.get()) return;
  data_ = engine::Ref<engine::Object>(value);
  if (value != nullptr) {
    const engine::TypeInfo* type = engine::Reflection::InstanceOf(value).type;
    // An object of an unregistered type leaves the earlier name in place. So does clearing the
    // object, which set_TypeName relies on.
    if (type != nullptr) typeName_ = engine::ToUtf16(type->name());
  }
  // Raised last, so a listener that reads the proxy back sees the new object and its type name.
  DataChanged.Invoke(value);
}

void dfDataObjectProxy::set_TypeName(std::u16string value) {
  if (value == typeName_) return;
  typeName_ = std::move(value);
  // The new name survives this call because a null object does not touch it. Without a current
  // object the call returns early and DataChanged stays silent.
  set_Data(nullptr);
}

const engine::TypeInfo* dfDataObjectProxy::get_DataType() const {
  return engine::Reflection::FindByName(engine::ToUtf8(typeName_));
}

const engine::TypeDesc* dfDataObjectProxy::GetPropertyType(std::u16string_view memberName) const {
  const engine::TypeInfo* type = get_DataType();
  if (type == nullptr) return nullptr;
  const engine::MemberInfo* member = type->FindMember(memberName, engine::Lookup::PublicInstance);
  if (member == nullptr || (member->kind != engine::MemberKind::Field && member->kind != engine::MemberKind::Property))
    return nullptr;
  return &member->type;
}

std::unique_ptr<dfObservableProperty> dfDataObjectProxy::GetProperty(std::u16string_view memberName) const {
  if (!data_) return nullptr;
  return std::make_unique<dfObservableProperty>(data_.get(), memberName);
}

void dfDataObjectProxy::Start() {
  if (get_DataType() == nullptr) engine::Debug::LogError(std::string(kUnknownType) + engine::ToUtf8(typeName_));
}
