/*
 * Holds a process-wide registry of type descriptions and uses it to read, write and call members
 * by name on objects known only by a pointer and a type. Add creates or resets a type's record,
 * and member lookups walk from a type up through its registered bases. A named access checks the
 * instance, finds the member, moves the pointer to the class that declares it and then runs the
 * member's stored accessor. JSON input is first converted to the type the member expects and then
 * takes the same route. Failures detected on the way come back as error codes.
 */
#include "engine/reflection.h"

#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/text/utf16.h"

namespace engine {

namespace {

struct KeyHash {
    std::size_t operator()(TypeKey k) const { return k.hash(); }
};

// Function-local so that registrations from static initialisers of any
// translation unit find it constructed.
struct Registry {
    // Owns the records. They are boxed so their addresses survive growth of the vector, because
    // both lookup maps hold raw pointers to them.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<TypeKey, TypeInfo*, KeyHash> byKey;
    std::unordered_map<std::type_index, TypeInfo*> byTypeId;
    // Names for types that may have no record; TypeName looks here after the records.
    std::unordered_map<TypeKey, std::string, KeyHash> names;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// All is not a superset of Public: it ignores the access level but leaves out static members, so a
// public static member is found with Public and missed with All.
bool Visible(const MemberInfo& m, Lookup lookup) {
    switch (lookup) {
        case Lookup::Public: return m.access == MemberAccess::Public;
        case Lookup::All: return !m.isStatic;
        case Lookup::PublicInstance: return m.access == MemberAccess::Public && !m.isStatic;
    }
    return false;
}

// Names for types that work without registration. An empty result means the type is not one of
// these, which TypeName turns into "?".
std::string_view BuiltinName(TypeKey key) {
    if (key == TypeKey::Of<void>()) return "void";
    if (key == TypeKey::Of<Value>()) return "Value";
    if (key == TypeKey::Of<bool>()) return ValueTypeName(ValueType::Bool);
    if (key == TypeKey::Of<int>()) return ValueTypeName(ValueType::Int);
    if (key == TypeKey::Of<float>()) return ValueTypeName(ValueType::Float);
    if (key == TypeKey::Of<double>()) return ValueTypeName(ValueType::Double);
    if (key == TypeKey::Of<std::u16string>()) return ValueTypeName(ValueType::Text);
    if (key == TypeKey::Of<Vector2>()) return ValueTypeName(ValueType::Vector2);
    if (key == TypeKey::Of<Vector3>()) return ValueTypeName(ValueType::Vector3);
    if (key == TypeKey::Of<Vector4>()) return ValueTypeName(ValueType::Vector4);
    if (key == TypeKey::Of<Color>()) return ValueTypeName(ValueType::Color);
    if (key == TypeKey::Of<Quaternion>()) return ValueTypeName(ValueType::Quaternion);
    if (key == TypeKey::Of<Object>()) return "Object";
    return {};
}

ConvertResult Converted(const Value& v, ValueType target) { return v.ConvertTo(target); }

ConvertResult Impossible() { return ConvertResult{ConvertStatus::ImpossibleCast, Value()}; }

// Components of a vector-like value from a JSON array or object.
bool JsonComponents(const nlohmann::json& json, std::initializer_list<const char*> keys, std::size_t required,
                    float* out) {
    const std::size_t n = keys.size();
    if (json.is_array()) {
        // An array may stop early once it has the required count; the remaining slots keep what
        // the caller put there. A colour of three numbers thus keeps its preset alpha.
        if (json.size() < required || json.size() > n) return false;
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number()) return false;
            out[i] = json[i].get<float>();
        }
        return true;
    }
    if (json.is_object()) {
        // The required count does not apply to objects: a missing key leaves its slot at the
        // caller's preset, so {"y": 2} read as a Vector3 gives (0, 2, 0). Unknown keys are
        // ignored.
        std::size_t i = 0;
        for (const char* key : keys) {
            auto it = json.find(key);
            if (it != json.end()) {
                // A failure can leave earlier slots already written, so the caller must discard
                // the array when this returns false.
                if (!it->is_number()) return false;
                out[i] = it->get<float>();
            }
            // Advances for absent keys too, which keeps each slot tied to its key's position.
            ++i;
        }
        return true;
    }
    return false;
}

}  // namespace

std::string_view ReflectErrorName(ReflectError error) {
    switch (error) {
        case ReflectError::None: return "None";
        case ReflectError::NullObject: return "NullObject";
        case ReflectError::UnknownType: return "UnknownType";
        case ReflectError::NotFound: return "NotFound";
        case ReflectError::WrongKind: return "WrongKind";
        case ReflectError::NotReadable: return "NotReadable";
        case ReflectError::NotWritable: return "NotWritable";
        case ReflectError::ImpossibleCast: return "ImpossibleCast";
        case ReflectError::ParseFailed: return "ParseFailed";
        case ReflectError::OutOfRange: return "OutOfRange";
        case ReflectError::ArityMismatch: return "ArityMismatch";
        case ReflectError::ArgumentType: return "ArgumentType";
    }
    return "?";
}

// ---- TypeInfo ----

const TypeInfo* TypeInfo::base() const { return baseKey_ ? Reflection::Find(baseKey_) : nullptr; }

// The most derived match wins, and within one type the first in its list. Visibility is part of
// the test, so a hidden member in a derived type does not block a visible one of the same name in
// a base. The result points into the type's member list and goes stale when Add resets that type.
const MemberInfo* TypeInfo::FindMember(std::string_view name, Lookup lookup) const {
    // base() looks the parent up by key at every step, so a parent may be registered after its
    // child. Until it is, the walk ends there as if the type had no base.
    for (const TypeInfo* t = this; t != nullptr; t = t->base())
        for (const MemberInfo& m : t->members_)
            if (m.name == name && Visible(m, lookup)) return &m;
    return nullptr;
}

const MemberInfo* TypeInfo::FindMember(std::u16string_view name, Lookup lookup) const {
    // The converted name is a temporary that lasts for this call; the result points at the member
    // and not at the name.
    return FindMember(std::string_view(ToUtf8(name)), lookup);
}

// Filtering by kind inside the walk lets a base method be found even when a derived type has a
// field of the same name.
const MemberInfo* TypeInfo::FindMember(std::string_view name, MemberKind kind, Lookup lookup) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base())
        for (const MemberInfo& m : t->members_)
            if (m.kind == kind && m.name == name && Visible(m, lookup)) return &m;
    return nullptr;
}

// Lists the type's own members first and then those of each base in turn. Nothing is merged, so a
// name declared at two levels appears twice.
std::vector<const MemberInfo*> TypeInfo::Members(Lookup lookup) const {
    std::vector<const MemberInfo*> out;
    for (const TypeInfo* t = this; t != nullptr; t = t->base())
        for (const MemberInfo& m : t->members_)
            if (Visible(m, lookup)) out.push_back(&m);
    return out;
}

// Gathers all visible overloads, the most derived type's first. Choosing one by its parameters is
// left to the caller.
std::vector<const MemberInfo*> TypeInfo::Methods(std::string_view name, Lookup lookup) const {
    std::vector<const MemberInfo*> out;
    for (const TypeInfo* t = this; t != nullptr; t = t->base())
        for (const MemberInfo& m : t->members_)
            if (m.kind == MemberKind::Method && m.name == name && Visible(m, lookup)) out.push_back(&m);
    return out;
}

// A type counts as being itself, so the walk starts with its own key.
bool TypeInfo::IsA(TypeKey other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base())
        if (t->key_ == other) return true;
    return false;
}

// Converts one level at a time because a base part need not share the address of the whole object.
// For a chain C, B, A, reaching A from C runs two conversions. Only upward moves work: a derived
// or unrelated target ends in null.
void* TypeInfo::UpcastTo(void* object, TypeKey target) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base()) {
        if (t->key_ == target) return object;
        // The key is compared before this test, so a type without a conversion to its base can
        // still be reached itself, but nothing above it can.
        if (t->toBase_ == nullptr) return nullptr;
        object = t->toBase_(object);
    }
    return nullptr;
}

// ---- Reflection ----

const TypeInfo* Reflection::Find(TypeKey key) {
    Registry& r = TheRegistry();
    auto it = r.byKey.find(key);
    return it == r.byKey.end() ? nullptr : it->second;
}

// Scans in order of registration, so when two types share a name the one added first is returned.
const TypeInfo* Reflection::FindByName(std::string_view name) {
    for (const auto& t : TheRegistry().types)
        if (t->name() == name) return t.get();
    return nullptr;
}

const TypeInfo* Reflection::FindByTypeId(const std::type_info& id) {
    Registry& r = TheRegistry();
    auto it = r.byTypeId.find(std::type_index(id));
    return it == r.byTypeId.end() ? nullptr : it->second;
}

TypeInfo& Reflection::Add(TypeKey key, const std::type_info& id, std::string name) {
    Registry& r = TheRegistry();
    TypeInfo* info = nullptr;
    if (auto it = r.byKey.find(key); it != r.byKey.end()) {
        // Registering a key again reuses its record, so TypeInfo pointers held elsewhere stay
        // valid. Its members and base link are dropped first, so they do not mix with the new
        // ones, and MemberInfo pointers taken earlier become invalid.
        info = it->second;
        info->members_.clear();
        info->baseKey_ = TypeKey();
        info->toBase_ = nullptr;
    } else {
        r.types.push_back(std::make_unique<TypeInfo>());
        info = r.types.back().get();
        r.byKey.emplace(key, info);
        // emplace keeps an existing mapping, so if two keys arrive with the same type id, the
        // first one stays the answer for FindByTypeId.
        r.byTypeId.emplace(std::type_index(id), info);
    }
    info->key_ = key;
    info->name_ = std::move(name);
    return *info;
}

// A full record's name comes first, then a name from RegisterName, then the built-in one. A view
// of a registered name refers to the stored string, so replacing that name can invalidate it.
std::string_view Reflection::TypeName(TypeKey key) {
    if (const TypeInfo* t = Find(key)) return t->name();
    Registry& r = TheRegistry();
    if (auto it = r.names.find(key); it != r.names.end()) return it->second;
    std::string_view builtin = BuiltinName(key);
    return builtin.empty() ? std::string_view("?") : builtin;
}

// Gives a type a name without creating a record, so Find still returns null for it.
void Reflection::RegisterName(TypeKey key, std::string name) { TheRegistry().names[key] = std::move(name); }

void* CastLentPointer(const ObjectPointer& pointer, TypeKey target) {
    if (pointer.pointer == nullptr) return nullptr;
    // An exact match needs no registry entry, so even an unregistered type can be handed back as
    // itself. Any other target requires a record to climb from.
    if (pointer.type == target) return pointer.pointer;
    const TypeInfo* t = Reflection::Find(pointer.type);
    return t ? t->UpcastTo(pointer.pointer, target) : nullptr;
}

namespace detail {

ReflectError FromConvertStatus(ConvertStatus status) {
    switch (status) {
        case ConvertStatus::Ok: return ReflectError::None;
        case ConvertStatus::ImpossibleCast: return ReflectError::ImpossibleCast;
        case ConvertStatus::ParseFailed: return ReflectError::ParseFailed;
        case ConvertStatus::OutOfRange: return ReflectError::OutOfRange;
    }
    // Reached only by a status outside the listed ones, which is treated as a failed cast.
    return ReflectError::ImpossibleCast;
}

// Allows int to float or double and float to double, and nothing else. Equal types also return
// false, so that case has to be handled before calling. On false, out is left unchanged.
bool WidenTo(const Value& v, ValueType target, Value& out) {
    const ValueType s = v.type();
    if (s == ValueType::Int && (target == ValueType::Float || target == ValueType::Double)) {
        out = v.ConvertTo(target).value;
        return true;
    }
    if (s == ValueType::Float && target == ValueType::Double) {
        out = Value(static_cast<double>(v.AsFloat()));
        return true;
    }
    return false;
}

}  // namespace detail

// ---- calls ----

BoundMember Bind(const Instance& instance, const MemberInfo* member) {
    // Any missing part gives an empty result, so a failed lookup can be passed straight in and the
    // caller tests once.
    if (member == nullptr || instance.type == nullptr || instance.pointer == nullptr) return {};
    // The member's accessor expects a pointer to the class that declares it. For an inherited
    // member the object's pointer must therefore be moved to that base part first.
    void* object = instance.type->UpcastTo(instance.pointer, member->declaringType->key());
    if (object == nullptr) return {};
    // The object is only borrowed, so it must outlive the bound member.
    return BoundMember{member, object};
}

BoundMember FindBound(const Instance& instance, std::string_view name, Lookup lookup) {
    // Needed ahead of Bind's own test, because the next line already goes through the type.
    if (instance.type == nullptr) return {};
    return Bind(instance, instance.type->FindMember(name, lookup));
}

namespace {

ReflectError Check(const Instance& instance) {
    // The pointer is tested first, so an instance lacking both pointer and type reports
    // NullObject.
    if (instance.pointer == nullptr) return ReflectError::NullObject;
    if (instance.type == nullptr) return ReflectError::UnknownType;
    return ReflectError::None;
}

bool IsValueMember(const MemberInfo& m) { return m.kind == MemberKind::Field || m.kind == MemberKind::Property; }

}  // namespace

GetResult GetMember(const Instance& instance, std::string_view name, Lookup lookup) {
    if (ReflectError e = Check(instance); e != ReflectError::None) return {e, Value()};
    BoundMember b = FindBound(instance, name, lookup);
    // Covers an unknown name, a member the lookup hides, and an object that cannot be converted to
    // the declaring class.
    if (!b) return {ReflectError::NotFound, Value()};
    if (!IsValueMember(*b.member)) return {ReflectError::WrongKind, Value()};
    // The accessor is tested as well as the flag, because the next line calls it.
    if (!b.member->readable || !b.member->get) return {ReflectError::NotReadable, Value()};
    return {ReflectError::None, b.member->get(b.object)};
}

ReflectError SetMember(const Instance& instance, std::string_view name, const Value& value, Lookup lookup) {
    if (ReflectError e = Check(instance); e != ReflectError::None) return e;
    BoundMember b = FindBound(instance, name, lookup);
    if (!b) return ReflectError::NotFound;
    if (!IsValueMember(*b.member)) return ReflectError::WrongKind;
    if (!b.member->writable || !b.member->set) return ReflectError::NotWritable;
    // No conversion happens here; the setter receives the value as given, and its error is passed
    // on.
    return b.member->set(b.object, value, true);
}

InvokeResult InvokeMember(const Instance& instance, std::string_view name, std::span<const Value> args,
                          Lookup lookup) {
    InvokeResult result;
    if (ReflectError e = Check(instance); e != ReflectError::None) {
        result.error = e;
        return result;
    }
    // Arguments play no part in the choice: the first visible method of that name is called,
    // starting from the most derived type. Overloads have to be picked through Methods.
    BoundMember b = Bind(instance, instance.type->FindMember(name, MemberKind::Method, lookup));
    if (!b) {
        // This second lookup only selects the error: a name belonging to a field gives WrongKind,
        // an unknown one NotFound.
        result.error = instance.type->FindMember(name, lookup) ? ReflectError::WrongKind : ReflectError::NotFound;
        return result;
    }
    return b.member->invoke(b.object, args);
}

ConvertResult ValueFromJson(const nlohmann::json& json, ValueType target) {
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            // Null converts only to an object reference; for other targets it is an error and does
            // not turn into zero.
            return target == ValueType::Object ? Converted(Value(), target) : Impossible();
        case nlohmann::json::value_t::boolean: return Converted(Value(json.get<bool>()), target);
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: {
            // The parser stores non-negative integers as unsigned and negative ones as signed.
            // Reading each through its own type keeps a large unsigned number from wrapping to a
            // negative one.
            const bool isUnsigned = json.is_number_unsigned();
            const std::int64_t i = isUnsigned ? 0 : json.get<std::int64_t>();
            const std::uint64_t u = isUnsigned ? json.get<std::uint64_t>() : 0;
            const bool fits = isUnsigned ? u <= 2147483647u : (i >= -2147483648LL && i <= 2147483647LL);
            if (fits) return Converted(Value(static_cast<int>(isUnsigned ? static_cast<std::int64_t>(u) : i)), target);
            // Integers too big for int travel as double where the target allows it. With
            // 3000000000, a Double target receives that number, while an Int target gets
            // OutOfRange.
            if (target == ValueType::Float || target == ValueType::Double || target == ValueType::Text)
                return Converted(Value(isUnsigned ? static_cast<double>(u) : static_cast<double>(i)), target);
            return ConvertResult{ConvertStatus::OutOfRange, Value()};
        }
        case nlohmann::json::value_t::number_float: return Converted(Value(json.get<double>()), target);
        case nlohmann::json::value_t::string: return Converted(Value(ToUtf16(json.get<std::string>())), target);
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::object: {
            // These zeros become the components for keys an object leaves out.
            float c[4] = {0, 0, 0, 0};
            switch (target) {
                case ValueType::Vector2:
                    if (!JsonComponents(json, {"x", "y"}, 2, c)) return Impossible();
                    return {ConvertStatus::Ok, Value(Vector2{c[0], c[1]})};
                case ValueType::Vector3:
                    if (!JsonComponents(json, {"x", "y", "z"}, 3, c)) return Impossible();
                    return {ConvertStatus::Ok, Value(Vector3{c[0], c[1], c[2]})};
                case ValueType::Vector4:
                    if (!JsonComponents(json, {"x", "y", "z", "w"}, 4, c)) return Impossible();
                    return {ConvertStatus::Ok, Value(Vector4{c[0], c[1], c[2], c[3]})};
                case ValueType::Quaternion:
                    if (!JsonComponents(json, {"x", "y", "z", "w"}, 4, c)) return Impossible();
                    return {ConvertStatus::Ok, Value(Quaternion{c[0], c[1], c[2], c[3]})};
                case ValueType::Color:
                    // Alpha is preset to 1 and only three components are required, so both [1, 0,
                    // 0] and {"r": 1} give an opaque red.
                    c[3] = 1;
                    if (!JsonComponents(json, {"r", "g", "b", "a"}, 3, c)) return Impossible();
                    return {ConvertStatus::Ok, Value(Color{c[0], c[1], c[2], c[3]})};
                default: return Impossible();
            }
        }
        // Binary and discarded JSON values end here.
        default: return Impossible();
    }
}

// Makes the same checks in the same order as SetMember, so both report the same error for the same
// obstacle. Conversion comes before the setter, so JSON that cannot be converted leaves the member
// as it was.
ReflectError SetMemberFromJson(const Instance& instance, std::string_view name, const nlohmann::json& json,
                               Lookup lookup) {
    if (ReflectError e = Check(instance); e != ReflectError::None) return e;
    BoundMember b = FindBound(instance, name, lookup);
    if (!b) return ReflectError::NotFound;
    if (!IsValueMember(*b.member)) return ReflectError::WrongKind;
    if (!b.member->writable || !b.member->set) return ReflectError::NotWritable;
    const TypeDesc& type = b.member->type;
    if (type.isValue) {
        // A Value member takes the JSON's natural type.
        ValueType natural = ValueType::Empty;
        // The integer test must precede the general number test, which is true for integers too.
        // An integer beyond the int range is still treated as Int and so fails with OutOfRange
        // instead of becoming a double. Arrays and objects are refused.
        if (json.is_boolean()) natural = ValueType::Bool;
        else if (json.is_number_integer()) natural = ValueType::Int;
        else if (json.is_number()) natural = ValueType::Double;
        else if (json.is_string()) natural = ValueType::Text;
        else if (!json.is_null()) return ReflectError::ImpossibleCast;
        // Null is handled apart because ValueFromJson would refuse it for this target; the member
        // then receives an empty Value.
        ConvertResult r = natural == ValueType::Empty ? ConvertResult{ConvertStatus::Ok, Value()}
                                                      : ValueFromJson(json, natural);
        if (!r.ok()) return detail::FromConvertStatus(r.status);
        return b.member->set(b.object, r.value, true);
    }
    // These types take no JSON here, not even null, so an object reference cannot be cleared this
    // way although ValueFromJson accepts null for it.
    if (type.valueType == ValueType::Empty || type.valueType == ValueType::Object ||
        type.valueType == ValueType::Pointer)
        return ReflectError::ImpossibleCast;
    ConvertResult r = ValueFromJson(json, type.valueType);
    if (!r.ok()) return detail::FromConvertStatus(r.status);
    return b.member->set(b.object, r.value, true);
}

}  // namespace engine
