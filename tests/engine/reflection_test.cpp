/*
 * Registers a few small types and then reads, writes, calls and subscribes to their members by
 * name, checking the result or the ReflectError. The ENGINE_REFLECT blocks tie each name to a C++
 * member, and the tests reach those members through the lookup functions. Data crosses as Value or
 * JSON and is converted to the member's type on the way. Writing a member converts more freely
 * than passing an argument: the text "12" can be set into an int, but text is refused for an int
 * parameter.
 */
#include "engine/reflection.h"

#include "engine/text/number_text.h"

#include <memory>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Calm is 0 and Angry is 1; the tests set and read the enum through these ints.
enum class Mood { Calm, Angry };

// A plain argument object, as events pass (lent, never an engine object).
struct ClickArgs {
    int button = 0;
};
// Passed where a ClickArgs& is expected, to show that a lent derived object is accepted.
struct DoubleClickArgs : ClickArgs {
    int clicks = 2;
};

// Carries fields, properties, methods and an event for the lookups to find. The secret field and
// Hidden() are public in C++; it is the NonPublic flag at registration that hides them from the
// public lookup.
class Widget : public Object {
public:
    Widget() : Object("widget") {}

    int count = 1;
    const int kLimit = 10;
    Mood mood = Mood::Calm;
    Vector3 position{};
    std::u16string label = u"hi";
    Value anything;
    Ref<Object> target;
    int secret = 5;

    float get_Speed() const { return speed_; }
    // Counts its calls, so a test can tell a refused write from one that reached the setter.
    void set_Speed(float v) {
        speed_ = v;
        ++speedWrites;
    }
    int get_Computed() const { return count * 2; }

    void Reset() { count = 0; }
    int Add(int a, int b) { return a + b; }
    std::u16string Describe(const std::u16string& prefix, float f) const { return prefix + ToText16(f); }
    void OnClick(Widget* sender, ClickArgs& args) {
        lastSender = sender;
        lastButton = args.button;
    }
    // A unique_ptr cannot be copied into a Value, so this result exercises the boxed return path.
    std::unique_ptr<int> MakeBox() { return std::make_unique<int>(9); }
    void Hidden() { ++hiddenCalls; }

    Event<int> Changed;

    int speedWrites = 0;
    Widget* lastSender = nullptr;
    int lastButton = -1;
    int hiddenCalls = 0;

protected:
    // Marks the object without freeing it, because the tests keep widgets as fixture members or in
    // a unique_ptr that owns the memory.
    void DestroyObject() override { MarkDestroyed(); }

private:
    float speed_ = 0;
};

// Its Reset() clears extra and leaves count alone, so a test can tell which of the two Resets ran.
class Gadget : public Widget {
public:
    int extra = 3;
    // Hides the base's Reset: the derived registration is listed first.
    void Reset() { extra = 0; }
};

}  // namespace
}  // namespace engine

using engine::ClickArgs;
using engine::DoubleClickArgs;
using engine::Gadget;
using engine::MemberAccess;
using engine::Widget;

ENGINE_REFLECT(ClickArgs) { r.Field("button", &ClickArgs::button); }
// The second argument names the base type. It makes the base's members visible here and lets this
// type pass as a ClickArgs.
ENGINE_REFLECT(DoubleClickArgs, ClickArgs) { r.Field("clicks", &DoubleClickArgs::clicks); }

ENGINE_REFLECT(Widget) {
    r.Field("count", &Widget::count);
    r.Field("kLimit", &Widget::kLimit);
    r.Field("mood", &Widget::mood);
    r.Field("position", &Widget::position);
    r.Field("label", &Widget::label);
    r.Field("anything", &Widget::anything);
    r.Field("target", &Widget::target);
    r.Field("secret", &Widget::secret, MemberAccess::NonPublic);
    r.Property("Speed", &Widget::get_Speed, &Widget::set_Speed);
    // Registered without a setter, so writing it gives NotWritable.
    r.Property("Computed", &Widget::get_Computed);
    r.Method("Reset", &Widget::Reset);
    r.Method("Add", &Widget::Add);
    r.Method("Describe", &Widget::Describe);
    r.Method("OnClick", &Widget::OnClick);
    r.Method("MakeBox", &Widget::MakeBox);
    r.Method("Hidden", &Widget::Hidden, MemberAccess::NonPublic);
    r.Event("Changed", &Widget::Changed);
}

// Lists just what Gadget adds; count, Speed and the rest are found through Widget.
ENGINE_REFLECT(Gadget, Widget) {
    r.Field("extra", &Gadget::extra);
    r.Method("Reset", &Gadget::Reset);
}

namespace engine {
namespace {

class ReflectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs while the fixture's members are still alive, so both objects are marked destroyed
        // before their destructors run.
        Object::DestroyImmediate(&widget);
        Object::DestroyImmediate(&gadget);
    }
    Widget widget;
    Gadget gadget;
};

TEST_F(ReflectionTest, GetsAndSetsFieldsAndPropertiesWithConversion) {
    EXPECT_EQ(Get(&widget, "count"), Value(1));
    EXPECT_EQ(Set(&widget, "count", Value(7)), ReflectError::None);
    EXPECT_EQ(widget.count, 7);
    // Int into a float property converts; text into an int parses.
    EXPECT_EQ(Set(&widget, "Speed", Value(3)), ReflectError::None);
    EXPECT_EQ(widget.get_Speed(), 3.0f);
    EXPECT_EQ(Get(&widget, "Speed"), Value(3.0f));
    EXPECT_EQ(Set(&widget, "count", Value(u"12")), ReflectError::None);
    EXPECT_EQ(widget.count, 12);
    // An enum member takes its underlying number and reads back as an int, not as a name.
    EXPECT_EQ(Set(&widget, "mood", Value(1)), ReflectError::None);
    EXPECT_EQ(widget.mood, Mood::Angry);
    EXPECT_EQ(Get(&widget, "mood"), Value(1));
    EXPECT_EQ(Set(&widget, "label", Value(5)), ReflectError::None);
    EXPECT_EQ(widget.label, u"5");
    EXPECT_EQ(Set(&widget, "anything", Value(Vector2{1, 2})), ReflectError::None);
    EXPECT_EQ(widget.anything, Value(Vector2{1, 2}));
    EXPECT_EQ(Set(&widget, "target", Value(&gadget)), ReflectError::None);
    EXPECT_EQ(widget.target.get(), &gadget);
    // Computed is count * 2, and count is 12 after the text write above.
    EXPECT_EQ(Get(&widget, "Computed"), Value(24));
}

TEST_F(ReflectionTest, ReportsWriteFailuresWithoutTouchingTheMember) {
    struct Row {
        const char* member;
        Value value;
        ReflectError error;
    };
    const Row rows[] = {
        {"Speed", Value(Vector3{1, 2, 3}), ReflectError::ImpossibleCast},
        {"count", Value(u"many"), ReflectError::ParseFailed},
        {"count", Value(1e20f), ReflectError::OutOfRange},
        {"position", Value(1.0f), ReflectError::ImpossibleCast},
        {"kLimit", Value(3), ReflectError::NotWritable},
        {"Computed", Value(3), ReflectError::NotWritable},
        {"Reset", Value(3), ReflectError::WrongKind},
        {"nope", Value(3), ReflectError::NotFound},
        {"secret", Value(3), ReflectError::NotFound},  // non-public: invisible to the public lookup
        {"target", Value(5), ReflectError::ImpossibleCast},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        // The value is converted before the setter is called, so a Vector3 aimed at Speed must
        // leave this counter unchanged.
        const int writesBefore = widget.speedWrites;
        EXPECT_EQ(Set(&widget, row.member, row.value), row.error);
        EXPECT_EQ(widget.speedWrites, writesBefore);
    }
    // Two rows aimed at count: "many" is not a number and 1e20 is far above the int maximum of
    // about 2.1e9. Neither may leave a partial write.
    EXPECT_EQ(widget.count, 1);
    EXPECT_EQ(widget.kLimit, 10);
    // Set uses the public lookup unless told otherwise, so a non-public field needs Lookup::All.
    EXPECT_EQ(Set(&widget, "secret", Value(3), Lookup::All), ReflectError::None);
    EXPECT_EQ(widget.secret, 3);
    // The pointer's static type is known but there is no object. Set reports that as an error,
    // while Get answers with an empty result.
    Widget* none = nullptr;
    EXPECT_EQ(Set(none, "count", Value(1)), ReflectError::NullObject);
    EXPECT_FALSE(Get(none, "count").has_value());
}

TEST_F(ReflectionTest, InvokesWithArityAndTypeChecks) {
    const Value two[] = {Value(2), Value(3)};
    InvokeResult r = Invoke(&widget, "Add", two);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, Value(5));

    const Value described[] = {Value(u"v="), Value(2)};  // int widens to the float parameter
    EXPECT_EQ(Invoke(&widget, "Describe", described).value, Value(u"v=2"));

    const Value one[] = {Value(2)};
    EXPECT_EQ(Invoke(&widget, "Add", one).error, ReflectError::ArityMismatch);
    const Value wrong[] = {Value(2), Value(u"3")};
    r = Invoke(&widget, "Add", wrong);
    EXPECT_EQ(r.error, ReflectError::ArgumentType);
    // The index counts from zero, so 1 is the second argument, the text "3".
    EXPECT_EQ(r.argumentIndex, 1u);
    // Int to float is accepted for a parameter, but 2.5 to int would lose the fraction and is
    // refused.
    const Value narrowing[] = {Value(2.5f), Value(1)};
    EXPECT_EQ(Invoke(&widget, "Add", narrowing).error, ReflectError::ArgumentType);
    EXPECT_EQ(Invoke(&widget, "count", {}).error, ReflectError::WrongKind);
    EXPECT_EQ(Invoke(&widget, "Missing", {}).error, ReflectError::NotFound);

    // Non-public methods are found by the full lookup only.
    EXPECT_TRUE(Invoke(&widget, "Hidden", {}).ok());
    EXPECT_EQ(Invoke(&widget, "Hidden", {}, Lookup::Public).error, ReflectError::NotFound);
    // Hidden was named in two calls; a count of 1 shows that the refused lookup did not run it.
    EXPECT_EQ(widget.hiddenCalls, 1);

    // Results that do not travel as values come back boxed.
    r = Invoke(&widget, "MakeBox", {});
    ASSERT_TRUE(r.ok());
    ASSERT_NE(r.Boxed<std::unique_ptr<int>>(), nullptr);
    // The first dereference reaches the unique_ptr held in the result, the second the int it owns.
    EXPECT_EQ(**r.Boxed<std::unique_ptr<int>>(), 9);
}

TEST_F(ReflectionTest, PassesObjectsAndLentArgumentsIncludingDerivedOnes) {
    DoubleClickArgs args;
    args.button = 2;
    // Lend passes the address of args, so args must outlive the call. Both arguments are of types
    // derived from what OnClick declares: a Gadget for Widget*, a DoubleClickArgs for ClickArgs&.
    const Value call[] = {Value(&gadget), Value::Lend(&args)};
    ASSERT_TRUE(Invoke(&widget, "OnClick", call).ok());
    EXPECT_EQ(widget.lastSender, &gadget);
    EXPECT_EQ(widget.lastButton, 2);

    // A null argument object for a reference parameter, or a wrong object type, is refused.
    const Value nullArgs[] = {Value(&gadget), Value()};
    EXPECT_EQ(Invoke(&widget, "OnClick", nullArgs).error, ReflectError::ArgumentType);
    int notArgs = 0;
    const Value badArgs[] = {Value(&gadget), Value::Lend(&notArgs)};
    EXPECT_EQ(Invoke(&widget, "OnClick", badArgs).error, ReflectError::ArgumentType);
    // A destroyed sender arrives as null.
    auto gone = std::make_unique<Widget>();
    // The Value is made while the widget is alive and the widget is destroyed afterwards, so the
    // check has to happen at the call. The unique_ptr keeps the memory valid meanwhile.
    const Value goneSender[] = {Value(gone.get()), Value::Lend(&args)};
    Object::DestroyImmediate(gone.get());
    ASSERT_TRUE(Invoke(&widget, "OnClick", goneSender).ok());
    // The first call left &gadget here, so null shows that this call ran and overwrote it.
    EXPECT_EQ(widget.lastSender, nullptr);
}

TEST_F(ReflectionTest, DerivedTypeSeesBaseMembersAndItsOwnFirst) {
    // Looked up through a base pointer, the dynamic type's registration is used.
    Widget* asBase = &gadget;
    EXPECT_EQ(Get(asBase, "extra"), Value(3));
    EXPECT_EQ(Set(asBase, "count", Value(4)), ReflectError::None);
    EXPECT_EQ(gadget.count, 4);
    ASSERT_TRUE(Invoke(asBase, "Reset", {}).ok());
    EXPECT_EQ(gadget.extra, 0);
    // Widget::Reset would have set count to 0; the 4 shows that Gadget's version ran alone.
    EXPECT_EQ(gadget.count, 4);

    const TypeInfo* info = Reflection::Of<Gadget>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsA(TypeKey::Of<Widget>()));
    EXPECT_FALSE(Reflection::Of<Widget>()->IsA(TypeKey::Of<Gadget>()));
    const auto resets = info->Methods("Reset");
    ASSERT_EQ(resets.size(), 2u);
    // Both Resets are kept, the derived one first, and declaringType tells them apart.
    EXPECT_EQ(resets[0]->declaringType, info);
    EXPECT_EQ(resets[1]->declaringType, Reflection::Of<Widget>());
    EXPECT_EQ(info->Members(Lookup::Public).front()->name, "extra");
}

TEST_F(ReflectionTest, DescribesMethodParametersAndMemberKinds) {
    const TypeInfo* info = Reflection::Of<Widget>();
    ASSERT_NE(info, nullptr);
    const MemberInfo* onClick = info->FindMember("OnClick", Lookup::Public);
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(onClick->kind, MemberKind::Method);
    ASSERT_EQ(onClick->parameters.size(), 2u);
    // The key drops the pointer or reference: Widget* and ClickArgs& are recorded as Widget and
    // ClickArgs. Engine objects travel as Object, plain structs as Pointer.
    EXPECT_EQ(onClick->parameters[0].key, TypeKey::Of<Widget>());
    EXPECT_EQ(onClick->parameters[0].valueType, ValueType::Object);
    EXPECT_EQ(onClick->parameters[1].key, TypeKey::Of<ClickArgs>());
    EXPECT_EQ(onClick->parameters[1].valueType, ValueType::Pointer);
    EXPECT_EQ(Reflection::TypeName(onClick->parameters[1].key), "ClickArgs");
    EXPECT_EQ(Reflection::TypeName(onClick->type.key), "void");

    const MemberInfo* reset = info->FindMember("Reset", Lookup::Public);
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->parameters.empty());
    const MemberInfo* add = info->FindMember("Add", Lookup::Public);
    EXPECT_EQ(add->type.valueType, ValueType::Int);

    EXPECT_EQ(info->FindMember("Speed", Lookup::Public)->kind, MemberKind::Property);
    EXPECT_TRUE(info->FindMember("Speed", Lookup::Public)->writable);
    EXPECT_FALSE(info->FindMember("Computed", Lookup::Public)->writable);
    EXPECT_TRUE(info->FindMember("kLimit", Lookup::Public)->isConst);
    EXPECT_TRUE(info->FindMember("mood", Lookup::Public)->type.isEnum);
    EXPECT_EQ(info->FindMember("Changed", Lookup::Public)->kind, MemberKind::Event);
    EXPECT_EQ(info->FindMember("Hidden", Lookup::Public), nullptr);
    EXPECT_NE(info->FindMember("Hidden", Lookup::All), nullptr);
    // The name exists but belongs to a field, so asking for a method finds nothing.
    EXPECT_EQ(info->FindMember("count", MemberKind::Method, Lookup::All), nullptr);
    EXPECT_NE(info->FindMember(std::u16string_view(u"count")), nullptr);
}

TEST_F(ReflectionTest, SubscribesDynamicHandlersToEvents) {
    // FindBound returns the member together with the object it belongs to; subscribe and
    // unsubscribe both need that object.
    BoundMember changed = FindBound(Reflection::InstanceOf(&widget), "Changed", Lookup::Public);
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed.member->parameters.size(), 1u);
    std::vector<Value> seen;
    const SubscriptionToken token = changed.member->subscribe(
        changed.object, [&](std::span<const Value> args) { seen.assign(args.begin(), args.end()); });
    widget.Changed(4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Value(4));
    EXPECT_TRUE(changed.member->unsubscribe(changed.object, token));
    widget.Changed(5);
    // Still 4: the event raised with 5 no longer reached the handler.
    EXPECT_EQ(seen[0], Value(4));
}

TEST_F(ReflectionTest, SetsMembersFromJson) {
    using nlohmann::json;
    struct Row {
        const char* member;
        json value;
        ReflectError error;
    };
    // The rows run in order on one widget, so the checks after the loop see the last successful
    // write to each member.
    const Row rows[] = {
        {"count", json(5), ReflectError::None},
        {"Speed", json(2.5), ReflectError::None},
        {"Speed", json(2), ReflectError::None},
        {"label", json("caf\xC3\xA9"), ReflectError::None},
        {"position", json::array({1, 2, 3}), ReflectError::None},
        {"position", json{{"x", 4}, {"z", 6}}, ReflectError::None},
        {"mood", json(1), ReflectError::None},
        {"count", json("7"), ReflectError::None},
        {"count", json(1.5), ReflectError::None},
        {"count", json(5000000000LL), ReflectError::OutOfRange},
        {"count", json("x"), ReflectError::ParseFailed},
        {"count", json::array({1}), ReflectError::ImpossibleCast},
        {"position", json::array({1, 2}), ReflectError::ImpossibleCast},
        {"position", json("1,2,3"), ReflectError::ImpossibleCast},
        {"target", json(1), ReflectError::ImpossibleCast},
        {"nope", json(1), ReflectError::NotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.member) + " = " + row.value.dump());
        EXPECT_EQ(SetFromJson(&widget, row.member, row.value), row.error);
    }
    // The writes to count were 5, then 7 from text, then 1.5; the three failing rows after that
    // leave the 2 in place. Compare Invoke, which refuses a fractional argument for an int.
    EXPECT_EQ(widget.count, 2);  // 1.5 rounds half to even
    EXPECT_EQ(widget.get_Speed(), 2.0f);
    // The two UTF-8 bytes C3 A9 become one UTF-16 unit, 00E9.
    EXPECT_EQ(widget.label, u"caf\u00E9");
    EXPECT_EQ(widget.position.x, 4.0f);
    // The array row had set y to 2. An object without "y" replaces the whole vector, so y goes to
    // 0 and does not keep its old value.
    EXPECT_EQ(widget.position.y, 0.0f);
    EXPECT_EQ(widget.position.z, 6.0f);
    EXPECT_EQ(widget.mood, Mood::Angry);

    // Three components are enough for a colour; alpha is then 1.
    EXPECT_EQ(ValueFromJson(json::array({1, 0, 0}), ValueType::Color).value, Value(Color{1, 0, 0, 1}));
    // A boolean becomes capitalised text, unlike JSON's own "true".
    EXPECT_EQ(ValueFromJson(json(true), ValueType::Text).value, Value(u"True"));
}

}  // namespace
}  // namespace engine
