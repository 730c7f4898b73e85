/*
 * Reads, compares, prints and converts a value that holds one of several types, told apart by
 * type(). The As... readers give a default on a type mismatch and convert nothing, so ConvertTo is
 * the way from one type to another; it reports failure as a status beside an empty value. ToText
 * serves both DebugText and the conversion to text. Equality treats Empty and a null object
 * reference as the same thing.
 */
#include "engine/value.h"

#include <cmath>
#include <ostream>

#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"

namespace engine {

namespace {

// Float equality as the original runtime's Equals: NaN equals NaN, and
// 0 equals -0, so a NaN-valued member does not look changed every frame.
bool SameFloat(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Any count other than 1 gives three decimals; callers pass 1 or 3.
std::u16string Fixed(float v, int decimals) {
    std::u16string out;
    FormatValue(Value(v), decimals == 1 ? u"F1" : u"F3", out);
    return out;
}

// With one decimal, the parts 1 and 2.5 under an empty prefix give "(1.0, 2.5)".
std::u16string Components(std::u16string_view prefix, std::initializer_list<float> parts, int decimals) {
    std::u16string out(prefix);
    out.push_back(u'(');
    bool first = true;
    for (float p : parts) {
        if (!first) out.append(u", ");
        first = false;
        out.append(Fixed(p, decimals));
    }
    out.push_back(u')');
    return out;
}

ConvertResult Ok(Value v) { return ConvertResult{ConvertStatus::Ok, std::move(v)}; }
ConvertResult Fail(ConvertStatus s) { return ConvertResult{s, Value()}; }

// Number -> int rounds half to even, as the original runtime's conversion did.
ConvertResult ToInt(double d) {
    // NaN goes first: it would slip past both range tests below, as comparisons with it are false,
    // and casting it to int is undefined.
    if (std::isnan(d)) return Fail(ConvertStatus::OutOfRange);
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(d);
    // The range is tested after rounding, in double, which holds both int limits exactly:
    // 2147483647.4 rounds down and fits, 2147483647.5 rounds up to 2147483648 and is refused.
    if (r < -2147483648.0 || r > 2147483647.0) return Fail(ConvertStatus::OutOfRange);
    return Ok(Value(static_cast<int>(r)));
}

}  // namespace

std::string_view ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Empty: return "Empty";
        case ValueType::Bool: return "Bool";
        case ValueType::Int: return "Int";
        case ValueType::Float: return "Float";
        case ValueType::Double: return "Double";
        case ValueType::Text: return "Text";
        case ValueType::Vector2: return "Vector2";
        case ValueType::Vector3: return "Vector3";
        case ValueType::Vector4: return "Vector4";
        case ValueType::Color: return "Color";
        case ValueType::Quaternion: return "Quaternion";
        case ValueType::Object: return "Object";
        case ValueType::Pointer: return "Pointer";
    }
    // Reached only by a number that is none of the enumerators; without a default case, compilers
    // can warn when a new one is left out.
    return "?";
}

std::string_view ConvertStatusName(ConvertStatus status) {
    switch (status) {
        case ConvertStatus::Ok: return "Ok";
        case ConvertStatus::ImpossibleCast: return "ImpossibleCast";
        case ConvertStatus::ParseFailed: return "ParseFailed";
        case ConvertStatus::OutOfRange: return "OutOfRange";
    }
    return "?";
}

// The type is tested first because std::get throws when another type is held. Nothing is
// converted: AsFloat on an Int of 3 gives 0, not 3.
bool Value::AsBool() const { return Is<bool>() ? std::get<bool>(data_) : false; }
int Value::AsInt() const { return Is<int>() ? std::get<int>(data_) : 0; }
float Value::AsFloat() const { return Is<float>() ? std::get<float>(data_) : 0.0f; }
double Value::AsDouble() const { return Is<double>() ? std::get<double>(data_) : 0.0; }
const std::u16string& Value::AsText() const {
    // Static, so the returned reference outlives the call on a mismatch. On a match it refers into
    // this value and is good only while the value keeps its text.
    static const std::u16string kEmpty;
    return Is<std::u16string>() ? std::get<std::u16string>(data_) : kEmpty;
}
Vector2 Value::AsVector2() const { return Is<Vector2>() ? std::get<Vector2>(data_) : Vector2{}; }
Vector3 Value::AsVector3() const { return Is<Vector3>() ? std::get<Vector3>(data_) : Vector3{}; }
Vector4 Value::AsVector4() const { return Is<Vector4>() ? std::get<Vector4>(data_) : Vector4{}; }
Color Value::AsColor() const { return Is<Color>() ? std::get<Color>(data_) : Color{}; }
Quaternion Value::AsQuaternion() const { return Is<Quaternion>() ? std::get<Quaternion>(data_) : Quaternion{}; }
Ref<Object> Value::AsObject() const { return Is<Ref<Object>>() ? std::get<Ref<Object>>(data_) : Ref<Object>(); }

bool Value::IsNone() const {
    switch (type()) {
        case ValueType::Empty: return true;
        case ValueType::Object: return !std::get<Ref<Object>>(data_);
        case ValueType::Pointer: return std::get<ObjectPointer>(data_).pointer == nullptr;
        // Zero, false and empty text are values, not none.
        default: return false;
    }
}

bool operator==(const Value& a, const Value& b) {
    // Empty and Object form one family, compared by the object behind them, so Empty equals a
    // reference that holds nothing.
    const bool aRef = a.type() == ValueType::Object || a.IsEmpty();
    const bool bRef = b.type() == ValueType::Object || b.IsEmpty();
    if (aRef && bRef) {
        Object* x = a.IsEmpty() ? nullptr : std::get<Ref<Object>>(a.data_).get();
        Object* y = b.IsEmpty() ? nullptr : std::get<Ref<Object>>(b.data_).get();
        return x == y;
    }
    // No conversion here: Int 1 and Float 1 are unequal, so code that wants them equal must
    // convert first.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case ValueType::Bool: return a.AsBool() == b.AsBool();
        case ValueType::Int: return a.AsInt() == b.AsInt();
        case ValueType::Float: return SameFloat(a.AsFloat(), b.AsFloat());
        case ValueType::Double: return SameFloat(a.AsDouble(), b.AsDouble());
        case ValueType::Text: return a.AsText() == b.AsText();
        case ValueType::Vector2: {
            const Vector2 x = a.AsVector2(), y = b.AsVector2();
            return SameFloat(x.x, y.x) && SameFloat(x.y, y.y);
        }
        case ValueType::Vector3: {
            const Vector3 x = a.AsVector3(), y = b.AsVector3();
            return SameFloat(x.x, y.x) && SameFloat(x.y, y.y) && SameFloat(x.z, y.z);
        }
        case ValueType::Vector4: {
            const Vector4 x = a.AsVector4(), y = b.AsVector4();
            return SameFloat(x.x, y.x) && SameFloat(x.y, y.y) && SameFloat(x.z, y.z) && SameFloat(x.w, y.w);
        }
        case ValueType::Color: {
            const Color x = a.AsColor(), y = b.AsColor();
            return SameFloat(x.r, y.r) && SameFloat(x.g, y.g) && SameFloat(x.b, y.b) && SameFloat(x.a, y.a);
        }
        case ValueType::Quaternion: {
            const Quaternion x = a.AsQuaternion(), y = b.AsQuaternion();
            return SameFloat(x.x, y.x) && SameFloat(x.y, y.y) && SameFloat(x.z, y.z) && SameFloat(x.w, y.w);
        }
        case ValueType::Pointer: return std::get<ObjectPointer>(a.data_) == std::get<ObjectPointer>(b.data_);
        // Two values of either type were settled above; the cases are listed to keep the switch
        // complete.
        case ValueType::Empty:
        case ValueType::Object: break;
    }
    return false;
}

// Vectors and quaternions show one decimal and colours three, so unequal values can give the same
// text: an x of 0.01 and one of 0.02 both show as 0.0.
std::u16string Value::ToText() const {
    switch (type()) {
        case ValueType::Empty: return {};
        case ValueType::Bool: return ToText16(AsBool());
        case ValueType::Int: return ToText16(AsInt());
        case ValueType::Float: return ToText16(AsFloat());
        case ValueType::Double: return ToText16(AsDouble());
        case ValueType::Text: return AsText();
        case ValueType::Vector2: {
            const Vector2 v = AsVector2();
            return Components(u"", {v.x, v.y}, 1);
        }
        case ValueType::Vector3: {
            const Vector3 v = AsVector3();
            return Components(u"", {v.x, v.y, v.z}, 1);
        }
        case ValueType::Vector4: {
            const Vector4 v = AsVector4();
            return Components(u"", {v.x, v.y, v.z, v.w}, 1);
        }
        case ValueType::Quaternion: {
            const Quaternion v = AsQuaternion();
            return Components(u"", {v.x, v.y, v.z, v.w}, 1);
        }
        case ValueType::Color: {
            const Color c = AsColor();
            return Components(u"RGBA", {c.r, c.g, c.b, c.a}, 3);
        }
        case ValueType::Object: {
            Object* o = AsObject().get();
            return o ? ToUtf16(o->name()) : std::u16string();
        }
        case ValueType::Pointer: return IsNone() ? std::u16string() : std::u16string(u"(object)");
    }
    return {};
}

// An Int of 5 gives "Int(5)" and an empty value "Empty()", so values whose texts match can still
// be told apart by type.
std::string Value::DebugText() const {
    return std::string(ValueTypeName(type())) + "(" + ToUtf8(ToText()) + ")";
}

ConvertResult Value::ConvertTo(ValueType target) const {
    const ValueType source = type();
    if (source == target) return Ok(*this);
    // Every type has a text form, so this conversion has no failure status; a none value becomes
    // empty text.
    if (target == ValueType::Text) return Ok(Value(ToText()));
    if (source == ValueType::Empty && target == ValueType::Object) return Ok(Value(Ref<Object>()));

    const bool numericTarget = target == ValueType::Bool || target == ValueType::Int || target == ValueType::Float ||
                               target == ValueType::Double;
    // Beyond its own type, a value can become Text, an Empty can become a null Object, and the
    // only other targets are these four; text is not parsed into a vector or colour.
    if (!numericTarget) return Fail(ConvertStatus::ImpossibleCast);

    if (source == ValueType::Text) {
        const std::u16string& t = AsText();
        switch (target) {
            case ValueType::Bool:
                if (auto b = TryParseBool(t)) return Ok(Value(*b));
                return Fail(ConvertStatus::ParseFailed);
            case ValueType::Int:
                if (auto i = TryParseInt(t)) return Ok(Value(*i));
                // An integer that parses wide but not as int is out of range, not malformed.
                if (TryParseInt64(t)) return Fail(ConvertStatus::OutOfRange);
                // An integer too big even for 64 bits ends here as well and counts as malformed.
                return Fail(ConvertStatus::ParseFailed);
            case ValueType::Float:
                if (auto f = TryParseFloat(t)) return Ok(Value(*f));
                return Fail(TryParseDouble(t) ? ConvertStatus::OutOfRange : ConvertStatus::ParseFailed);
            case ValueType::Double:
                if (auto d = TryParseDouble(t)) return Ok(Value(*d));
                return Fail(ConvertStatus::ParseFailed);
            default: break;
        }
        return Fail(ConvertStatus::ImpossibleCast);
    }

    // A double holds every int and float exactly, so one variable can carry all four sources.
    double number = 0;
    switch (source) {
        case ValueType::Bool: number = AsBool() ? 1 : 0; break;
        case ValueType::Int: number = AsInt(); break;
        case ValueType::Float: number = AsFloat(); break;
        case ValueType::Double: number = AsDouble(); break;
        // Empty isn't read as zero: like vectors, objects and pointers, it has no number to give.
        default: return Fail(ConvertStatus::ImpossibleCast);
    }
    switch (target) {
        // NaN is not zero, so it converts to true, as in the original runtime.
        case ValueType::Bool: return Ok(Value(number != 0 || std::isnan(number)));
        case ValueType::Int:
            if (source == ValueType::Bool) return Ok(Value(AsBool() ? 1 : 0));
            return ToInt(number);
        case ValueType::Float:
            // A float keeps 24 significant bits, so large ints get rounded: 16777217 becomes
            // 16777216.
            if (source == ValueType::Int) return Ok(Value(static_cast<float>(AsInt())));
            return Ok(Value(static_cast<float>(number)));
        case ValueType::Double: return Ok(Value(number));
        default: break;
    }
    return Fail(ConvertStatus::ImpossibleCast);
}

// The form GoogleTest looks for when it prints a value in a failed check.
void PrintTo(const Value& value, std::ostream* os) { *os << value.DebugText(); }

}  // namespace engine
