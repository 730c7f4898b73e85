#pragma once
// dfObservableProperty: reads and writes one registered field or property of one object,
// converts written values to the member's type, and notices when the value changed since
// it last looked. Bindings and tweens move values through it.
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/reflection.h"
#include "engine/value.h"

class dfObservableProperty {
 public:
  // The first public instance member of that name; none raises ArgumentException.
  dfObservableProperty(engine::Object* target, std::u16string_view memberName);
  // A field or a property of the target's type; any other kind raises InvalidCastException.
  dfObservableProperty(engine::Object* target, const engine::MemberInfo& member);

  // Empty while the target is gone.
  engine::Value get_Value() const;
  // Stores v as the last value, writes it, clears the changed flag.
  void set_Value(const engine::Value& value);
  // Sticky: once true it stays true until set_Value or ClearChangedFlag.
  bool get_HasChanged();
  // Clears the flag and takes a fresh read as the last value.
  void ClearChangedFlag();
  const engine::TypeDesc& get_PropertyType() const { return member_->type; }

  engine::Object* target() const { return target_.get(); }
  const engine::MemberInfo& member() const { return *member_; }

 private:
  void Write(const engine::Value& value);

  engine::Value lastValue_;
  bool hasChanged_ = false;
  engine::Ref<engine::Object> target_;
  const engine::MemberInfo* member_ = nullptr;
  // The target adjusted to the member's declaring type, found once.
  void* object_ = nullptr;
  bool writable_ = false;
};
