#pragma once

// Member registry: maps a class's member names to typed getters, setters,
// methods and events over engine::Value, for the places that look members up
// by name at run time (SendMessage, the toolkit's named messages and data
// binding, reading assets from JSON). Members are registered next to the class:
//
//   // in df_label.cpp
//   ENGINE_REFLECT(dfLabel, dfControl) {
//       r.Property("Text", &dfLabel::get_Text, &dfLabel::set_Text);
//       r.Field("MaxLength", &dfLabel::maxLength_, MemberAccess::NonPublic);
//       r.Method("OnClick", &dfLabel::OnClick);
//   }
//
// A derived class sees its base's members after its own. Names compare
// ordinally. Lookups list members in registration order, derived class first,
// and the first match wins, so overloads resolve to the first registered one.
//
// Sections: [types] [registry] [value traits] [builder] [calls] [macro]

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/event.h"
#include "engine/handler_list.h"
#include "engine/value.h"

namespace engine {

// [types] ---------------------------------------------------------------------

enum class MemberKind : std::uint8_t { Field, Property, Method, Event };

enum class MemberAccess : std::uint8_t { Public, NonPublic };

// Which members a lookup considers.
enum class Lookup : std::uint8_t {
    // Public members, instance and static (data binding, validity checks).
    Public,
    // Instance members of any access (method lookup of named messages and bindings).
    All,
    // Public instance members only (member accessors built by name).
    PublicInstance,
};

enum class ReflectError : std::uint8_t {
    None,
    NullObject,
    // The object's type has no registration.
    UnknownType,
    NotFound,
    // The name denotes a member of another kind (a method where a value was meant).
    WrongKind,
    NotReadable,
    // A property without a setter or a constant field.
    NotWritable,
    // The value's type can never become the member's type.
    ImpossibleCast,
    // Text that does not read as the member's number or bool.
    ParseFailed,
    OutOfRange,
    // Invoke with a number of arguments other than the method's parameters.
    ArityMismatch,
    // An argument whose type does not fit its parameter.
    ArgumentType,
};

std::string_view ReflectErrorName(ReflectError error);

// A member's or parameter's type: its identity and how it travels as a Value.
// Its display name is Reflection::TypeName(key).
struct TypeDesc {
    TypeKey key;
    // Empty for void and for types that do not travel as values (the Value
    // type itself is marked by `isValue`).
    ValueType valueType = ValueType::Empty;
    bool isEnum = false;
    // The parameter is engine::Value itself: any value is accepted.
    bool isValue = false;
    // Engine objects (Object-derived pointers) and lent pointers can be null.
    bool isPointer = false;

    friend bool operator==(const TypeDesc& a, const TypeDesc& b) { return a.key == b.key; }
};

// Result of a method call. `value` holds the result when it travels as a Value;
// other results (a coroutine, for instance) are kept in `boxed`.
struct InvokeResult {
    ReflectError error = ReflectError::None;
    // The offending argument for ArgumentType.
    std::size_t argumentIndex = 0;
    Value value;
    std::shared_ptr<void> boxed;
    TypeKey boxedType;

    bool ok() const { return error == ReflectError::None; }
    // The boxed result when it is an R, else null. Take ownership with std::move(*Boxed<R>()).
    template <class R>
    R* Boxed() const {
        return boxedType == TypeKey::Of<R>() ? static_cast<R*>(boxed.get()) : nullptr;
    }
};

struct GetResult {
    ReflectError error = ReflectError::None;
    Value value;
    bool ok() const { return error == ReflectError::None; }
};

// What an event hands to a dynamic subscriber: its arguments, in order, as
// values (engine objects as references, argument objects lent).
using DynamicHandler = std::function<void(std::span<const Value> args)>;
using SubscriptionToken = std::uint64_t;

class TypeInfo;
template <class T>
class TypeBuilder;

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Field;
    MemberAccess access = MemberAccess::Public;
    // Field or property type; a method's return type; an event's or handler list's
    // handler type (std::function of its parameters).
    TypeDesc type;
    // A method's parameters; an event's handler parameters.
    std::vector<TypeDesc> parameters;
    bool readable = false;
    bool writable = false;
    // A constant field: readable, never written.
    bool isConst = false;
    // A static member: the erased operations ignore their object.
    bool isStatic = false;
    // A field holding an engine::HandlerList: `subscribe` puts a handler first,
    // `unsubscribe` removes its last occurrence.
    bool isHandlerList = false;
    const TypeInfo* declaringType = nullptr;

    // The erased operations take the object as a pointer to the declaring type.
    std::function<Value(void*)> get;
    // Converts with Value::ConvertTo when `convert`, else needs the exact type.
    std::function<ReflectError(void*, const Value&, bool convert)> set;
    std::function<InvokeResult(void*, std::span<const Value>)> invoke;
    std::function<SubscriptionToken(void*, DynamicHandler)> subscribe;
    std::function<bool(void*, SubscriptionToken)> unsubscribe;
    // An event registered from an engine::Event member: drops every handler.
    std::function<void(void*)> clear;
    // Marker types attached at registration (TypeBuilder::Marked); what a marker means
    // is up to the code that lists members.
    std::vector<TypeKey> markers;
};

// A registered class: its own members in registration order and its base.
class TypeInfo {
public:
    const std::string& name() const { return name_; }
    TypeKey key() const { return key_; }
    // Null for a root class or one whose base is not registered.
    const TypeInfo* base() const;
    // Own members only, in registration order.
    const std::vector<MemberInfo>& ownMembers() const { return members_; }

    // First member of the name, own members before the base's; null when none.
    const MemberInfo* FindMember(std::string_view name, Lookup lookup = Lookup::Public) const;
    const MemberInfo* FindMember(std::u16string_view name, Lookup lookup = Lookup::Public) const;
    // First member of the name and kind (skipping members of other kinds).
    const MemberInfo* FindMember(std::string_view name, MemberKind kind, Lookup lookup = Lookup::Public) const;
    // Every member visible on this type, own first, then the base's.
    std::vector<const MemberInfo*> Members(Lookup lookup = Lookup::All) const;
    // All methods of the name (overloads), in lookup order.
    std::vector<const MemberInfo*> Methods(std::string_view name, Lookup lookup = Lookup::All) const;

    // True when this type is `other` or derives from it.
    bool IsA(TypeKey other) const;
    // Converts a pointer to this type into a pointer to the ancestor `target`
    // (null when it is not an ancestor).
    void* UpcastTo(void* object, TypeKey target) const;

private:
    friend class Reflection;
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    TypeKey key_;
    TypeKey baseKey_;
    void* (*toBase_)(void*) = nullptr;
    std::vector<MemberInfo> members_;
};

// An instance with the type its members are looked up on.
struct Instance {
    const TypeInfo* type = nullptr;
    void* pointer = nullptr;
};

// [registry] --------------------------------------------------------------------

class Reflection {
public:
    static const TypeInfo* Find(TypeKey key);
    static const TypeInfo* FindByName(std::string_view name);
    template <class T>
    static const TypeInfo* Of() {
        return Find(TypeKey::Of<T>());
    }

    // The instance under its dynamic type when that is registered (for
    // polymorphic classes), else under the nearest registered static type.
    template <class T>
    static Instance InstanceOf(T* object) {
        if (object == nullptr) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            if (const TypeInfo* dyn = FindByTypeId(typeid(*object)))
                return {dyn, dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(object))};
        }
        return {Of<std::remove_const_t<T>>(), const_cast<void*>(static_cast<const void*>(object))};
    }

    // Registers T (and its base) with the members `reflect` adds. Registering a
    // type again replaces its members (the TypeInfo itself stays put).
    template <class T, class Base = void>
    static bool Register(std::string name, void (*reflect)(TypeBuilder<T>&));

    // Display name of a type: a registered class's name, a value type's name,
    // or "?" for an unknown type.
    static std::string_view TypeName(TypeKey key);

    // Registration of a type's name without members (enums, argument classes).
    static void RegisterName(TypeKey key, std::string name);

private:
    static const TypeInfo* FindByTypeId(const std::type_info& id);
    static TypeInfo& Add(TypeKey key, const std::type_info& id, std::string name);
};

// Converts a lent pointer to a parameter of class type `target` (the same type
// or a registered ancestor); null when it is neither.
void* CastLentPointer(const ObjectPointer& pointer, TypeKey target);

// [value traits] -----------------------------------------------------------------

namespace detail {

ReflectError FromConvertStatus(ConvertStatus status);

// Strict argument check: the exact type, or a widening int -> float -> double.
bool WidenTo(const Value& v, ValueType target, Value& out);

template <class T>
struct IsValueType
    : std::bool_constant<ValueTypeOf<T>() != ValueType::Empty> {};

template <class T>
struct RefTarget {
    using type = void;
};
template <class P>
struct RefTarget<Ref<P>> {
    using type = P;
};
template <class T>
inline constexpr bool kIsRef = !std::is_void_v<typename RefTarget<T>::type>;

// How a C++ type travels as a Value. Supported: the Value types, engine::Value
// itself, enums (as Int), Ref<T> and pointers to engine objects (as references), pointers
// and references to other classes (lent), std::u16string_view.
template <class T>
struct ValueTraits {
    using U = std::remove_cvref_t<T>;
    static constexpr bool supported = IsValueType<U>::value || std::is_same_v<U, Value> || std::is_enum_v<U> || kIsRef<U> ||
                                      std::is_same_v<U, std::u16string_view> ||
                                      (std::is_pointer_v<U> && std::is_class_v<std::remove_pointer_t<U>>) ||
                                      (std::is_reference_v<T> && std::is_class_v<U>);

    static TypeDesc Desc() {
        TypeDesc d;
        if constexpr (std::is_same_v<U, Value>) {
            d.key = TypeKey::Of<Value>();
            d.isValue = true;
        } else if constexpr (std::is_same_v<U, std::u16string_view>) {
            d.key = TypeKey::Of<std::u16string>();
            d.valueType = ValueType::Text;
        } else if constexpr (IsValueType<U>::value) {
            d.key = TypeKey::Of<U>();
            d.valueType = ValueTypeOf<U>();
        } else if constexpr (std::is_enum_v<U>) {
            d.key = TypeKey::Of<U>();
            d.valueType = ValueType::Int;
            d.isEnum = true;
        } else if constexpr (kIsRef<U>) {
            d.key = TypeKey::Of<typename RefTarget<U>::type>();
            d.valueType = ValueType::Object;
            d.isPointer = true;
        } else if constexpr (std::is_pointer_v<U>) {
            using P = std::remove_cv_t<std::remove_pointer_t<U>>;
            d.key = TypeKey::Of<P>();
            d.valueType = std::is_base_of_v<Object, P> ? ValueType::Object : ValueType::Pointer;
            d.isPointer = true;
        } else if constexpr (std::is_class_v<U>) {
            d.key = TypeKey::Of<U>();
            d.valueType = std::is_base_of_v<Object, U> ? ValueType::Object : ValueType::Pointer;
        } else {
            d.key = TypeKey::Of<U>();
        }
        return d;
    }

    template <class A>
    static Value ToValue(A&& v) {
        if constexpr (std::is_same_v<U, Value>) {
            return v;
        } else if constexpr (std::is_same_v<U, std::u16string_view>) {
            return Value(std::u16string(v));
        } else if constexpr (IsValueType<U>::value) {
            return Value(static_cast<const U&>(v));
        } else if constexpr (std::is_enum_v<U>) {
            return Value(static_cast<int>(v));
        } else if constexpr (kIsRef<U>) {
            return Value(Ref<Object>(v));
        } else if constexpr (std::is_pointer_v<U>) {
            using P = std::remove_cv_t<std::remove_pointer_t<U>>;
            if constexpr (std::is_base_of_v<Object, P>) return Value(const_cast<P*>(v));
            else return Value::Lend(const_cast<P*>(v));
        } else {
            if constexpr (std::is_base_of_v<Object, U>) return Value(const_cast<U*>(&v));
            else return Value::Lend(const_cast<U*>(&v));
        }
    }

    // Storage an argument or written value is decoded into.
    using Holder = std::conditional_t<
        std::is_same_v<U, std::u16string_view>, std::u16string,
        std::conditional_t<std::is_reference_v<T> && std::is_class_v<U> && !IsValueType<U>::value &&
                               !std::is_same_v<U, Value>,
                           U*, U>>;

    // Decodes v into out. `convert` applies Value::ConvertTo (member writes);
    // otherwise only the exact type or a numeric widening is accepted (calls).
    static ReflectError FromValue(const Value& v, bool convert, Holder& out) {
        if constexpr (std::is_same_v<U, Value>) {
            out = v;
            return ReflectError::None;
        } else if constexpr (IsValueType<U>::value || std::is_same_v<U, std::u16string_view> ||
                             std::is_enum_v<U>) {
            constexpr ValueType target = std::is_enum_v<U>                       ? ValueType::Int
                                         : std::is_same_v<U, std::u16string_view> ? ValueType::Text
                                                                                   : ValueTypeOf<U>();
            Value tmp;
            if (v.type() == target) {
                tmp = v;
            } else if (convert) {
                ConvertResult r = v.ConvertTo(target);
                if (!r.ok()) return FromConvertStatus(r.status);
                tmp = std::move(r.value);
            } else if (!WidenTo(v, target, tmp)) {
                return ReflectError::ArgumentType;
            }
            if constexpr (std::is_enum_v<U>) out = static_cast<U>(*tmp.TryGet<int>());
            else if constexpr (std::is_same_v<U, std::u16string_view>) out = *tmp.TryGet<std::u16string>();
            else out = *tmp.TryGet<U>();
            return ReflectError::None;
        } else if constexpr (kIsRef<U>) {
            using P = typename RefTarget<U>::type;
            if (const Ref<Object>* ref = v.TryGet<Ref<Object>>()) {
                Object* o = ref->get();
                P* p = o ? dynamic_cast<P*>(o) : nullptr;
                if (o != nullptr && p == nullptr)
                    return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
                out = Ref<P>(p);
                return ReflectError::None;
            }
            if (!v.IsEmpty()) return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
            out = Ref<P>();
            return ReflectError::None;
        } else {
            using P = std::remove_cv_t<std::conditional_t<std::is_pointer_v<U>, std::remove_pointer_t<U>, U>>;
            const bool nullable = std::is_pointer_v<U>;
            P* p = nullptr;
            if constexpr (std::is_base_of_v<Object, P>) {
                if (const Ref<Object>* ref = v.TryGet<Ref<Object>>()) {
                    Object* o = ref->get();
                    if (o != nullptr) {
                        p = dynamic_cast<P*>(o);
                        if (p == nullptr) return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
                    }
                } else if (!v.IsEmpty()) {
                    return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
                }
            } else {
                if (const ObjectPointer* lent = v.TryGet<ObjectPointer>()) {
                    if (lent->pointer != nullptr) {
                        p = static_cast<P*>(CastLentPointer(*lent, TypeKey::Of<P>()));
                        if (p == nullptr) return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
                    }
                } else if (!v.IsEmpty()) {
                    return convert ? ReflectError::ImpossibleCast : ReflectError::ArgumentType;
                }
            }
            if (p == nullptr && !nullable) return ReflectError::ArgumentType;
            if constexpr (std::is_pointer_v<U>) out = p;
            else out = p;
            return ReflectError::None;
        }
    }

    // The argument as the parameter wants it, from its holder.
    static decltype(auto) Pass(Holder& h) {
        if constexpr (std::is_reference_v<T> && std::is_class_v<U> && !IsValueType<U>::value &&
                      !std::is_same_v<U, Value>)
            return static_cast<T>(*h);
        else if constexpr (std::is_same_v<U, std::u16string_view>)
            return std::u16string_view(h);
        else if constexpr (std::is_rvalue_reference_v<T>)
            return std::move(h);
        else
            return static_cast<std::conditional_t<std::is_reference_v<T>, T, U&>>(h);
    }
};

template <class T>
TypeDesc DescOf() {
    if constexpr (std::is_void_v<T>) {
        TypeDesc d;
        d.key = TypeKey::Of<void>();
        return d;
    } else if constexpr (ValueTraits<T>::supported) {
        return ValueTraits<T>::Desc();
    } else {
        TypeDesc d;
        d.key = TypeKey::Of<std::remove_cvref_t<T>>();
        return d;
    }
}

// Stores a call's result: as a Value when it travels as one, else boxed.
template <class R, class F>
void StoreResult(InvokeResult& result, F&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
    } else if constexpr (ValueTraits<R>::supported) {
        result.value = ValueTraits<R>::ToValue(call());
    } else {
        using B = std::remove_cvref_t<R>;
        result.boxed = std::make_shared<B>(call());
        result.boxedType = TypeKey::Of<B>();
    }
}

// A typed handler that hands its arguments to a dynamic subscriber as values.
template <class... Args>
std::function<void(Args...)> TypedHandler(DynamicHandler handler) {
    return [handler = std::move(handler)](Args... a) {
        const Value values[sizeof...(Args) + 1] = {ValueTraits<Args>::ToValue(a)...};
        handler(std::span<const Value>(values, sizeof...(Args)));
    };
}

template <class... Args, std::size_t... I, class F>
InvokeResult CallWithValues(std::span<const Value> args, std::index_sequence<I...>, F&& call) {
    InvokeResult result;
    if (args.size() != sizeof...(Args)) {
        result.error = ReflectError::ArityMismatch;
        return result;
    }
    std::tuple<typename ValueTraits<Args>::Holder...> holders;
    ReflectError error = ReflectError::None;
    // Decode left to right, stopping at the first argument that does not fit.
    ((error == ReflectError::None
          ? (error = ValueTraits<Args>::FromValue(args[I], false, std::get<I>(holders)),
             error != ReflectError::None ? (result.argumentIndex = I, 0) : 0)
          : 0),
     ...);
    if (error != ReflectError::None) {
        result.error = error;
        return result;
    }
    call(result, ValueTraits<Args>::Pass(std::get<I>(holders))...);
    return result;
}

}  // namespace detail

// [builder] ------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data member. A const member is a constant field: readable, never written.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, MemberAccess access = MemberAccess::Public) {
        static_assert(detail::ValueTraits<M>::supported, "field type does not travel as a Value");
        MemberInfo& m = Add_(std::move(name), MemberKind::Field, access);
        m.type = detail::DescOf<M>();
        m.readable = true;
        m.isConst = std::is_const_v<M>;
        m.writable = !m.isConst;
        m.get = [member](void* o) { return detail::ValueTraits<M>::ToValue(static_cast<T*>(o)->*member); };
        if constexpr (!std::is_const_v<M>) {
            m.set = [member](void* o, const Value& v, bool convert) {
                typename detail::ValueTraits<M>::Holder h{};
                ReflectError e = detail::ValueTraits<M>::FromValue(v, convert, h);
                if (e == ReflectError::None) static_cast<T*>(o)->*member = std::move(h);
                return e;
            };
        }
        return *this;
    }

    // A property with a getter and optionally a setter (pass nullptr for none).
    template <class G, class S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr,
                          MemberAccess access = MemberAccess::Public) {
        using R = decltype((std::declval<T&>().*getter)());
        static_assert(detail::ValueTraits<R>::supported, "property type does not travel as a Value");
        MemberInfo& m = Add_(std::move(name), MemberKind::Property, access);
        m.type = detail::DescOf<R>();
        m.readable = true;
        m.get = [getter](void* o) { return detail::ValueTraits<R>::ToValue((static_cast<T*>(o)->*getter)()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using A = typename SetterArg<S>::type;
            m.writable = true;
            m.set = [setter](void* o, const Value& v, bool convert) {
                typename detail::ValueTraits<A>::Holder h{};
                ReflectError e = detail::ValueTraits<A>::FromValue(v, convert, h);
                if (e == ReflectError::None) (static_cast<T*>(o)->*setter)(detail::ValueTraits<A>::Pass(h));
                return e;
            };
        }
        return *this;
    }

    // A method; its parameter types and result are recorded for callers that
    // choose between overloads by their parameters.
    template <class R, class... Args>
    TypeBuilder& Method(std::string name, R (T::*method)(Args...), MemberAccess access = MemberAccess::Public) {
        return AddMethod<R, Args...>(std::move(name), access, [method](T* o, auto&&... a) -> decltype(auto) {
            return (o->*method)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class... Args>
    TypeBuilder& Method(std::string name, R (T::*method)(Args...) const,
                        MemberAccess access = MemberAccess::Public) {
        return AddMethod<R, Args...>(std::move(name), access, [method](T* o, auto&&... a) -> decltype(auto) {
            return (o->*method)(std::forward<decltype(a)>(a)...);
        });
    }

    // An event: `add` subscribes a handler std::function<void(Args...)> on an
    // instance and returns a token, `remove` takes the token back.
    template <class... Args, class AddFn, class RemoveFn>
    TypeBuilder& Event(std::string name, AddFn add, RemoveFn remove, MemberAccess access = MemberAccess::Public) {
        MemberInfo& m = Add_(std::move(name), MemberKind::Event, access);
        m.type = detail::DescOf<std::function<void(Args...)>>();
        (m.parameters.push_back(detail::DescOf<Args>()), ...);
        m.subscribe = [add](void* o, DynamicHandler handler) -> SubscriptionToken {
            std::function<void(Args...)> typed = detail::TypedHandler<Args...>(std::move(handler));
            return add(*static_cast<T*>(o), std::move(typed));
        };
        m.unsubscribe = [remove](void* o, SubscriptionToken token) -> bool {
            return remove(*static_cast<T*>(o), token);
        };
        return *this;
    }

    // An engine::Event member; dynamic subscribers are removed by their token.
    template <class... Args>
    TypeBuilder& Event(std::string name, ::engine::Event<Args...> T::*member,
                       MemberAccess access = MemberAccess::Public) {
        Event<Args...>(
            std::move(name),
            [member](T& o, std::function<void(Args...)> h) -> SubscriptionToken {
                return (o.*member).AddListener(std::move(h));
            },
            [member](T& o, SubscriptionToken token) {
                (o.*member).RemoveListener(token);
                return true;
            },
            access);
        info_.members_.back().clear = [member](void* o) { (static_cast<T*>(o)->*member).Clear(); };
        return *this;
    }

    // A static engine::Event of the class; public ones are seen by the public lookup.
    template <class... Args>
    TypeBuilder& StaticEvent(std::string name, ::engine::Event<Args...>* event,
                             MemberAccess access = MemberAccess::Public) {
        MemberInfo& m = Add_(std::move(name), MemberKind::Event, access);
        m.type = detail::DescOf<std::function<void(Args...)>>();
        (m.parameters.push_back(detail::DescOf<Args>()), ...);
        m.subscribe = [event](void*, DynamicHandler handler) -> SubscriptionToken {
            return event->AddListener(detail::TypedHandler<Args...>(std::move(handler)));
        };
        m.unsubscribe = [event](void*, SubscriptionToken token) {
            event->RemoveListener(token);
            return true;
        };
        m.isStatic = true;
        m.clear = [event](void*) { event->Clear(); };
        return *this;
    }

    // A field holding a handler list. Reading it lends the list.
    template <class... Args>
    TypeBuilder& HandlerField(std::string name, ::engine::HandlerList<Args...> T::*member,
                              MemberAccess access = MemberAccess::Public) {
        MemberInfo& m = Add_(std::move(name), MemberKind::Field, access);
        m.type = detail::DescOf<std::function<void(Args...)>>();
        (m.parameters.push_back(detail::DescOf<Args>()), ...);
        m.readable = true;
        m.isHandlerList = true;
        m.get = [member](void* o) { return Value::Lend(&(static_cast<T*>(o)->*member)); };
        m.subscribe = [member](void* o, DynamicHandler handler) -> SubscriptionToken {
            return (static_cast<T*>(o)->*member).Prepend(detail::TypedHandler<Args...>(std::move(handler)));
        };
        m.unsubscribe = [member](void* o, SubscriptionToken token) {
            return (static_cast<T*>(o)->*member).Remove(token);
        };
        return *this;
    }

    // Attaches the marker type M to the member registered last.
    template <class M>
    TypeBuilder& Marked() {
        if (!info_.members_.empty()) info_.members_.back().markers.push_back(TypeKey::Of<M>());
        return *this;
    }

private:
    template <class S>
    struct SetterArg;
    template <class Rv, class A>
    struct SetterArg<Rv (T::*)(A)> {
        using type = A;
    };

    MemberInfo& Add_(std::string name, MemberKind kind, MemberAccess access) {
        MemberInfo& m = info_.members_.emplace_back();
        m.name = std::move(name);
        m.kind = kind;
        m.access = access;
        m.declaringType = &info_;
        return m;
    }

    template <class R, class... Args, class Call>
    TypeBuilder& AddMethod(std::string name, MemberAccess access, Call call) {
        static_assert((detail::ValueTraits<Args>::supported && ...), "parameter type does not travel as a Value");
        MemberInfo& m = Add_(std::move(name), MemberKind::Method, access);
        m.type = detail::DescOf<R>();
        (m.parameters.push_back(detail::DescOf<Args>()), ...);
        m.invoke = [call](void* o, std::span<const Value> args) {
            return detail::CallWithValues<Args...>(
                args, std::index_sequence_for<Args...>{}, [&](InvokeResult& result, auto&&... a) {
                    detail::StoreResult<R>(result, [&]() -> decltype(auto) {
                        return call(static_cast<T*>(o), std::forward<decltype(a)>(a)...);
                    });
                });
        };
        return *this;
    }

    TypeInfo& info_;
};

template <class T, class Base>
bool Reflection::Register(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& info = Add(TypeKey::Of<T>(), typeid(T), std::move(name));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "the base must be a base class of the type");
        info.baseKey_ = TypeKey::Of<Base>();
        info.toBase_ = [](void* o) -> void* { return static_cast<Base*>(static_cast<T*>(o)); };
    }
    TypeBuilder<T> builder(info);
    if (reflect != nullptr) reflect(builder);
    return true;
}

// [calls] ---------------------------------------------------------------------------

// A found member with the object pointer adjusted to its declaring type.
struct BoundMember {
    const MemberInfo* member = nullptr;
    void* object = nullptr;
    explicit operator bool() const { return member != nullptr; }
};

// Finds a member on an instance: the first of the name visible to `lookup`.
BoundMember FindBound(const Instance& instance, std::string_view name, Lookup lookup);
BoundMember Bind(const Instance& instance, const MemberInfo* member);

GetResult GetMember(const Instance& instance, std::string_view name, Lookup lookup = Lookup::Public);
// Writes with conversion (int 3 into a float stores 3.0; text is parsed).
ReflectError SetMember(const Instance& instance, std::string_view name, const Value& value,
                       Lookup lookup = Lookup::Public);
// Calls the first method of the name; arguments must match its parameters in
// number and type (numeric widening allowed).
InvokeResult InvokeMember(const Instance& instance, std::string_view name, std::span<const Value> args,
                          Lookup lookup = Lookup::All);
// Writes a member from a JSON value: numbers, bools and strings as such;
// vectors, quaternions and colours from arrays ([x, y, z]) or objects
// ({"x":..} / {"r":..}, a colour's missing alpha is 1); enums from integers.
ReflectError SetMemberFromJson(const Instance& instance, std::string_view name, const nlohmann::json& json,
                               Lookup lookup = Lookup::Public);

template <class T>
std::optional<Value> Get(T* object, std::string_view name, Lookup lookup = Lookup::Public) {
    GetResult r = GetMember(Reflection::InstanceOf(object), name, lookup);
    if (!r.ok()) return std::nullopt;
    return std::move(r.value);
}
template <class T>
ReflectError Set(T* object, std::string_view name, const Value& value, Lookup lookup = Lookup::Public) {
    return SetMember(Reflection::InstanceOf(object), name, value, lookup);
}
template <class T>
InvokeResult Invoke(T* object, std::string_view name, std::span<const Value> args, Lookup lookup = Lookup::All) {
    return InvokeMember(Reflection::InstanceOf(object), name, args, lookup);
}
template <class T>
ReflectError SetFromJson(T* object, std::string_view name, const nlohmann::json& json,
                         Lookup lookup = Lookup::Public) {
    return SetMemberFromJson(Reflection::InstanceOf(object), name, json, lookup);
}

// A Value of the given type from JSON (see SetMemberFromJson); ImpossibleCast
// for a JSON kind that cannot become the type, OutOfRange for an integer that
// does not fit.
ConvertResult ValueFromJson(const nlohmann::json& json, ValueType target);

}  // namespace engine

// [macro] ---------------------------------------------------------------------------

// ENGINE_REFLECT(Type) or ENGINE_REFLECT(Type, Base) followed by a body that
// registers members on `r`. Place it in the class's own .cpp, so the
// registration is linked wherever the class is.
#define ENGINE_REFLECT(Type, ...)                                                                     \
    static void EngineReflect_##Type(::engine::TypeBuilder<Type>& r);                                 \
    [[maybe_unused]] static const bool kEngineReflected_##Type =                                      \
        ::engine::Reflection::Register<Type __VA_OPT__(, ) __VA_ARGS__>(#Type, &EngineReflect_##Type); \
    static void EngineReflect_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& r)
