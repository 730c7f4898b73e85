#pragma once

// engine::Value: one value of the small set of types that travel by name
// (reflection, named messages, data binding, assets). Equality is by value;
// ConvertTo tells an impossible cast (the types cannot meet) from a failed
// parse (text that does not read as the wanted number or bool).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

// Order matches the alternatives of Value's variant.
enum class ValueType : std::uint8_t {
    Empty,
    Bool,
    Int,
    Float,
    Double,
    Text,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion,
    Object,
    Pointer,
};

// Name of the type as shown in logs and error texts ("Int", "Text", ...).
std::string_view ValueTypeName(ValueType type);

enum class ConvertStatus : std::uint8_t {
    Ok,
    // The source type can never become the target type (Vector3 -> bool).
    ImpossibleCast,
    // Text was given for a number or bool but does not read as one.
    ParseFailed,
    // A number does not fit the target (1e20 -> int, NaN -> int).
    OutOfRange,
};

std::string_view ConvertStatusName(ConvertStatus status);

// Identity of a C++ type without RTTI names: one address per type. Used by the
// reflection registry and by Value's lent pointers.
class TypeKey {
public:
    constexpr TypeKey() = default;
    template <class T>
    static TypeKey Of() {
        return TypeKey(&Tag<std::remove_cv_t<T>>::id);
    }
    explicit operator bool() const { return id_ != nullptr; }
    friend bool operator==(TypeKey a, TypeKey b) { return a.id_ == b.id_; }
    friend bool operator!=(TypeKey a, TypeKey b) { return a.id_ != b.id_; }
    std::size_t hash() const { return std::hash<const void*>{}(id_); }

private:
    template <class T>
    struct Tag {
        static inline const char id = 0;
    };
    constexpr explicit TypeKey(const void* id) : id_(id) {}
    const void* id_ = nullptr;
};

// A pointer to a plain (non-Object) instance lent for the length of a call,
// such as an event's argument object. It is never kept beyond that call.
struct ObjectPointer {
    TypeKey type;
    void* pointer = nullptr;

    friend bool operator==(const ObjectPointer& a, const ObjectPointer& b) { return a.pointer == b.pointer; }
};

struct ConvertResult;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, double, std::u16string, Vector2, Vector3,
                                 Vector4, Color, Quaternion, Ref<Object>, ObjectPointer>;

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::u16string v) : data_(std::move(v)) {}
    Value(std::u16string_view v) : data_(std::u16string(v)) {}
    Value(const char16_t* v) : data_(std::u16string(v)) {}
    Value(const Vector2& v) : data_(v) {}
    Value(const Vector3& v) : data_(v) {}
    Value(const Vector4& v) : data_(v) {}
    Value(const Color& v) : data_(v) {}
    Value(const Quaternion& v) : data_(v) {}
    Value(Ref<Object> v) : data_(std::move(v)) {}
    // Any engine object is held as a weak reference to its Object base.
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(T* object) : data_(Ref<Object>(static_cast<Object*>(object))) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>, int> = 0>
    Value(const Ref<T>& ref) : data_(Ref<Object>(ref)) {}
    Value(ObjectPointer p) : data_(p) {}
    // Lends a plain instance (see ObjectPointer).
    template <class T>
    static Value Lend(T* instance) {
        return Value(ObjectPointer{TypeKey::Of<T>(), const_cast<void*>(static_cast<const void*>(instance))});
    }

    Value(std::nullptr_t) {}
    // Any other pointer (a char pointer, a plain struct) would silently become
    // a bool. UTF-8 must be converted (ToUtf16) first; plain instances are lent
    // with Value::Lend.
    template <class T, std::enable_if_t<!std::is_base_of_v<Object, T> && !std::is_same_v<T, const char16_t>, int> = 0>
    Value(T*) = delete;
    // Other arithmetic types would pick an arbitrary overload; callers cast.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, int> && !std::is_same_v<T, float> &&
                                            !std::is_same_v<T, double>,
                                        int> = 0>
    Value(T) = delete;

    ValueType type() const { return static_cast<ValueType>(data_.index()); }
    bool IsEmpty() const { return type() == ValueType::Empty; }

    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(data_);
    }
    // Typed access without conversion: null when the value holds another type.
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&data_);
    }

    // Typed accessors. Each returns the held value when the type matches
    // exactly and the type's zero value otherwise; use ConvertTo to convert.
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::u16string& AsText() const;
    Vector2 AsVector2() const;
    Vector3 AsVector3() const;
    Vector4 AsVector4() const;
    Color AsColor() const;
    Quaternion AsQuaternion() const;
    Ref<Object> AsObject() const;
    // The lent instance when the value lends a T (exact type), else null.
    template <class T>
    T* AsPointer() const {
        const ObjectPointer* p = TryGet<ObjectPointer>();
        return p && p->type == TypeKey::Of<T>() ? static_cast<T*>(p->pointer) : nullptr;
    }

    // Conversion to another type; see ConvertStatus. Converting to the same
    // type always succeeds; anything converts to Text.
    ConvertResult ConvertTo(ValueType target) const;

    // True for Empty, for an object reference whose object is gone or was never
    // set, and for a null lent pointer: the "none" of the original runtime.
    bool IsNone() const;

    // Text as ToString would give it: numbers locale-independent and shortest,
    // bools "True"/"False", vectors "(1.0, 2.0)", empty "".
    std::u16string ToText() const;
    // UTF-8 form of ToText for logs and test output.
    std::string DebugText() const;

    const Storage& storage() const { return data_; }

    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    Storage data_;
};

struct ConvertResult {
    ConvertStatus status = ConvertStatus::ImpossibleCast;
    Value value;

    bool ok() const { return status == ConvertStatus::Ok; }
};

// Maps a C++ type to its ValueType at compile time (Empty when it has none).
template <class T>
constexpr ValueType ValueTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return ValueType::Bool;
    else if constexpr (std::is_same_v<U, int>) return ValueType::Int;
    else if constexpr (std::is_same_v<U, float>) return ValueType::Float;
    else if constexpr (std::is_same_v<U, double>) return ValueType::Double;
    else if constexpr (std::is_same_v<U, std::u16string>) return ValueType::Text;
    else if constexpr (std::is_same_v<U, Vector2>) return ValueType::Vector2;
    else if constexpr (std::is_same_v<U, Vector3>) return ValueType::Vector3;
    else if constexpr (std::is_same_v<U, Vector4>) return ValueType::Vector4;
    else if constexpr (std::is_same_v<U, Color>) return ValueType::Color;
    else if constexpr (std::is_same_v<U, Quaternion>) return ValueType::Quaternion;
    else return ValueType::Empty;
}

// Equality: numbers, texts, vectors, colours by value (the same type only:
// Int 1 and Float 1 differ); object references by identity, where every none
// reference (destroyed or unset) equals Empty; lent pointers by address.

// gtest and logs print values through this.
void PrintTo(const Value& value, std::ostream* os);

}  // namespace engine
