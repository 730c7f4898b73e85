#pragma once
// dfDataObjectProxy stands in, inside a scene, for a data object that only exists at run
// time: bindings name the proxy and a member of its data object, and game code hands
// the proxy the object later (set_Data). Replacing the object raises DataChanged.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/reflection.h"
#include "ui/controls/binding/df_observable_property.h"

class dfDataObjectProxy : public engine::Behaviour {
 public:
  // Category "Data Changed": raised with the new data object, which may be none.
  using DataObjectChangedHandler = std::function<void(engine::Object* data)>;
  engine::Event<engine::Object*> DataChanged;

  engine::Object* get_Data() const { return data_.get(); }
  // Nothing when it is the current object; else stores it, takes its type's name and
  // raises DataChanged (also for none).
  void set_Data(engine::Object* value);
  bool get_HasData() const { return static_cast<bool>(data_); }
  const std::u16string& get_TypeName() const { return typeName_; }
  // A new name drops the data object.
  void set_TypeName(std::u16string value);
  // The registered type of that name; null when none has it.
  const engine::TypeInfo* get_DataType() const;
  // The type of the data type's public instance field or property of the name; null
  // for no type, no member or another kind.
  const engine::TypeDesc* GetPropertyType(std::u16string_view memberName) const;
  // Null without a data object; ArgumentException when it has no such public member.
  std::unique_ptr<dfObservableProperty> GetProperty(std::u16string_view memberName) const;

  void Start() override;

 private:
  std::u16string typeName_;
  engine::Ref<engine::Object> data_;
};
