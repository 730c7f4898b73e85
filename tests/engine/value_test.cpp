/*
 * Checks the engine's variant value: which type it takes from its argument, how it compares, what
 * becomes of a reference when its object is destroyed, and how conversions succeed or fail. Typed
 * access never converts; only ConvertTo does, and it returns a status beside the value. The
 * conversion checks rely on the equality rules tested before them, so a fault in equality can show
 * up there too.
 */
#include "engine/value.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The smallest engine object: destroying it only invalidates its handles.
class Thing : public Object {
public:
    explicit Thing(std::string name) : Object(std::move(name)) {}

protected:
    // Frees no memory: the tests hold each Thing in a unique_ptr, so a delete here would destroy
    // it twice.
    void DestroyObject() override { MarkDestroyed(); }
};

TEST(Value, KeepsTypeAndTypedAccess) {
    EXPECT_EQ(Value().type(), ValueType::Empty);
    EXPECT_EQ(Value(true).type(), ValueType::Bool);
    EXPECT_EQ(Value(3).type(), ValueType::Int);
    EXPECT_EQ(Value(3.0f).type(), ValueType::Float);
    EXPECT_EQ(Value(3.0).type(), ValueType::Double);
    EXPECT_EQ(Value(u"x").type(), ValueType::Text);
    EXPECT_EQ(Value(Vector2{1, 2}).type(), ValueType::Vector2);
    EXPECT_EQ(Value(Color{1, 0, 0, 1}).type(), ValueType::Color);
    // A null reference still has the type Object, while a default Value is Empty.
    EXPECT_EQ(Value(Ref<Object>()).type(), ValueType::Object);
    EXPECT_EQ(Value(3).AsInt(), 3);
    EXPECT_EQ(Value(3).AsFloat(), 0.0f);  // no silent conversion
    EXPECT_EQ(Value(u"abc").AsText(), u"abc");
    // TryGet gives null when the stored type differs, even where a conversion would be possible.
    EXPECT_EQ(Value(3.5f).TryGet<int>(), nullptr);
    // The pointer refers into a temporary, so it may be used only within this one expression.
    ASSERT_NE(Value(3.5f).TryGet<float>(), nullptr);
    EXPECT_EQ(Value(Vector3{1, 2, 3}).AsVector3().z, 3.0f);
}

TEST(Value, EqualityIsByValueAndSameType) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(2));
    EXPECT_NE(Value(1), Value(1.0f));  // different types never compare equal
    EXPECT_EQ(Value(u"a"), Value(std::u16string(u"a")));
    EXPECT_NE(Value(u"a"), Value(u"A"));
    EXPECT_EQ(Value(Vector3{1, 2, 3}), Value(Vector3{1, 2, 3}));
    // Components are compared without a tolerance.
    EXPECT_NE(Value(Vector3{1, 2, 3}), Value(Vector3{1, 2, 3.0001f}));
    EXPECT_EQ(Value(), Value());
    // Empty is a state of its own and does not stand for zero.
    EXPECT_NE(Value(), Value(0));
    // NaN equals NaN, so an accessor over a NaN member does not report a change every frame.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Value(nan), Value(nan));
    EXPECT_EQ(Value(Vector2{nan, 1}), Value(Vector2{nan, 1}));
    // Comparing bytes would fail here and a plain float comparison would fail the NaN checks
    // above, so equality needs a rule for each case.
    EXPECT_EQ(Value(0.0f), Value(-0.0f));
}

TEST(Value, ObjectReferencesCompareByIdentityAndDestroyedIsNone) {
    auto a = std::make_unique<Thing>("a");
    auto b = std::make_unique<Thing>("b");
    // The values are const, so every later change in their answers comes from the object they
    // refer to.
    const Value va(a.get()), va2(Ref<Thing>(a.get())), vb(b.get());
    EXPECT_EQ(va, va2);
    EXPECT_NE(va, vb);
    EXPECT_NE(va, Value());
    EXPECT_FALSE(va.IsNone());
    EXPECT_EQ(va.ToText(), u"a");
    Object::DestroyImmediate(a.get());
    EXPECT_TRUE(va.IsNone());
    // A destroyed reference equals the empty value although its type was Object, which is an
    // exception to the rule that different types never compare equal.
    EXPECT_EQ(va, Value());
    EXPECT_EQ(va, Value(Ref<Object>()));
    // A new object that reuses the slot is not the old one.
    auto c = std::make_unique<Thing>("c");
    // Were identity only an address or a slot number, the old value could come back to life as the
    // new object.
    EXPECT_NE(Value(c.get()), va);
    EXPECT_EQ(va.ToText(), u"");
}

TEST(Value, ConvertsAndTellsImpossibleCastFromParseFailure) {
    // The expected value is read only when the status is Ok, so rows that fail leave it empty.
    struct Row {
        const char* name;
        Value from;
        ValueType to;
        ConvertStatus status;
        Value expected;
    };
    // The three failures differ in cause. ImpossibleCast means the pair of types has no
    // conversion, whatever the value; ParseFailed means the text does not read as the target type;
    // OutOfRange means a number that an int cannot hold, such as 99999999999, or NaN. Halves round
    // to the even neighbour when converting to int, so 2.5 gives 2 and 3.5 gives 4. Vector text
    // rounds differently: 2.25 prints as 2.3, where rounding to even would give 2.2.
    const Row rows[] = {
        {"int to float", Value(3), ValueType::Float, ConvertStatus::Ok, Value(3.0f)},
        {"int to double", Value(-3), ValueType::Double, ConvertStatus::Ok, Value(-3.0)},
        {"float to int rounds half even", Value(2.5f), ValueType::Int, ConvertStatus::Ok, Value(2)},
        {"float to int rounds half even up", Value(3.5f), ValueType::Int, ConvertStatus::Ok, Value(4)},
        {"float to int near", Value(-1.6f), ValueType::Int, ConvertStatus::Ok, Value(-2)},
        {"huge float to int", Value(1e20f), ValueType::Int, ConvertStatus::OutOfRange, Value()},
        {"nan to int", Value(std::numeric_limits<float>::quiet_NaN()), ValueType::Int, ConvertStatus::OutOfRange,
         Value()},
        {"double to float", Value(0.5), ValueType::Float, ConvertStatus::Ok, Value(0.5f)},
        {"bool to int", Value(true), ValueType::Int, ConvertStatus::Ok, Value(1)},
        {"int to bool", Value(0), ValueType::Bool, ConvertStatus::Ok, Value(false)},
        {"float to bool", Value(0.1f), ValueType::Bool, ConvertStatus::Ok, Value(true)},
        {"text to int", Value(u" 42 "), ValueType::Int, ConvertStatus::Ok, Value(42)},
        {"text to float", Value(u"1.5"), ValueType::Float, ConvertStatus::Ok, Value(1.5f)},
        {"text to bool", Value(u"true"), ValueType::Bool, ConvertStatus::Ok, Value(true)},
        {"bad text to int", Value(u"forty"), ValueType::Int, ConvertStatus::ParseFailed, Value()},
        {"decimal text to int", Value(u"1.5"), ValueType::Int, ConvertStatus::ParseFailed, Value()},
        {"big text to int", Value(u"99999999999"), ValueType::Int, ConvertStatus::OutOfRange, Value()},
        {"bad text to float", Value(u"1,5"), ValueType::Float, ConvertStatus::ParseFailed, Value()},
        {"bad text to bool", Value(u"1"), ValueType::Bool, ConvertStatus::ParseFailed, Value()},
        {"int to text", Value(7), ValueType::Text, ConvertStatus::Ok, Value(u"7")},
        {"float to text", Value(0.1f), ValueType::Text, ConvertStatus::Ok, Value(u"0.1")},
        {"bool to text", Value(false), ValueType::Text, ConvertStatus::Ok, Value(u"False")},
        {"vector to text", Value(Vector2{1, 2.25f}), ValueType::Text, ConvertStatus::Ok, Value(u"(1.0, 2.3)")},
        {"color to text", Value(Color{1, 0.5f, 0, 1}), ValueType::Text, ConvertStatus::Ok,
         Value(u"RGBA(1.000, 0.500, 0.000, 1.000)")},
        {"empty to text", Value(), ValueType::Text, ConvertStatus::Ok, Value(u"")},
        {"vector to float", Value(Vector3{1, 2, 3}), ValueType::Float, ConvertStatus::ImpossibleCast, Value()},
        {"vector to vector", Value(Vector3{1, 2, 3}), ValueType::Vector2, ConvertStatus::ImpossibleCast, Value()},
        {"text to vector", Value(u"(1, 2)"), ValueType::Vector2, ConvertStatus::ImpossibleCast, Value()},
        {"empty to int", Value(), ValueType::Int, ConvertStatus::ImpossibleCast, Value()},
        {"int to object", Value(1), ValueType::Object, ConvertStatus::ImpossibleCast, Value()},
        {"empty to object", Value(), ValueType::Object, ConvertStatus::Ok, Value(Ref<Object>())},
        {"same type", Value(Quaternion{0, 0, 0, 1}), ValueType::Quaternion, ConvertStatus::Ok,
         Value(Quaternion{0, 0, 0, 1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConvertResult r = row.from.ConvertTo(row.to);
        EXPECT_EQ(r.status, row.status) << ConvertStatusName(r.status);
        if (row.status == ConvertStatus::Ok) {
            // The type needs its own check: equality can hold between an Object value and an Empty
            // one, so the row from empty to object could pass with the wrong type.
            EXPECT_EQ(r.value.type(), row.to);
            EXPECT_EQ(r.value, row.expected);
        }
    }
}

}  // namespace
}  // namespace engine
