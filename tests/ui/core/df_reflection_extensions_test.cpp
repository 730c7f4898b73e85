/*
 * Exercises dfReflectionExtensions against small behaviours registered through ENGINE_REFLECT.
 * Signal finds methods by name and arguments on the components of a game object, and SignalUpwards
 * repeats that search through the parents; both report whether a receiver was found. Listener
 * records what was called so the tests can compare the outcome. A second pair of types, FieldBase
 * and FieldDerived, supplies fields, an event, a property and marked members for the GetAllFields
 * tests.
 */
#include "ui/core/df_reflection_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/routine.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Value;

// Writes each handler call to a log as text, so a test can tell which overload ran and how often.
// The two OnTap handlers share a registered name and differ only in parameters, OnHold takes none,
// and OnSwipe has no parameterless form to fall back on.
class Listener : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  int routineSteps = 0;

  void OnTap(int count) { calls.push_back("OnTap(" + std::to_string(count) + ")"); }
  void OnTapNoArgs() { calls.push_back("OnTap()"); }
  void OnHold() { calls.push_back("OnHold()"); }
  void OnSwipe(float) { calls.push_back("OnSwipe(float)"); }
  // Counts one step before and one after its suspension, which shows how far the routine has been
  // driven.
  engine::Routine OnRelease() {
    ++routineSteps;
    co_await engine::NextFrame{};
    ++routineSteps;
  }
};

ENGINE_REFLECT(Listener, engine::Behaviour) {
  r.Method("OnTap", &Listener::OnTap);
  // Registered under the same name as the line above, so the arguments have to decide between the
  // two.
  r.Method("OnTap", &Listener::OnTapNoArgs);
  r.Method("OnHold", &Listener::OnHold);
  r.Method("OnSwipe", &Listener::OnSwipe);
  r.Method("OnRelease", &Listener::OnRelease);
}

class dfReflectionExtensionsTest : public ::testing::Test {
 protected:
  // Each test gets its own Player, since GoogleTest builds a new fixture object per test.
  // RunFrames on it moves suspended routines on.
  engine::Player player;
};

TEST_F(dfReflectionExtensionsTest, SignalChoosesTheMethodForTheArguments) {
  struct Row {
    const char* name;
    const char* message;
    std::vector<Value> args;
    bool result;
    std::vector<std::string> calls;
  };
  // Expected calls appear twice because the target carries two Listener components and Signal
  // reaches both. An argument that fits no overload still reaches a parameterless method, as u"x"
  // does with OnHold, but fails for OnSwipe, which needs a float.
  const std::vector<Row> rows = {
      {"matching parameters, no sender added", "OnTap", {Value(3)}, true, {"OnTap(3)", "OnTap(3)"}},
      {"no arguments picks the parameterless form", "OnTap", {}, true, {"OnTap()", "OnTap()"}},
      {"unfitting arguments fall back to parameterless", "OnHold", {Value(u"x")}, true, {"OnHold()", "OnHold()"}},
      {"other parameter types and no fallback", "OnSwipe", {Value(u"x")}, false, {}},
      {"unknown name", "OnPinch", {Value(1)}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* target = GameObject::Create("target");
    Listener* first = target->AddComponent<Listener>();
    Listener* second = target->AddComponent<Listener>();
    EXPECT_EQ(dfReflectionExtensions::Signal(target, row.message, row.args), row.result);
    // Joins both logs, first component then second, so one comparison covers both receivers.
    std::vector<std::string> calls = first->calls;
    calls.insert(calls.end(), second->calls.begin(), second->calls.end());
    EXPECT_EQ(calls, row.calls);
  }
}

TEST_F(dfReflectionExtensionsTest, DisabledReceiversAreSkipped) {
  GameObject* target = GameObject::Create("target");
  Listener* listener = target->AddComponent<Listener>();
  listener->set_enabled(false);
  const Value args[] = {Value(1)};
  // The name and the argument both fit, so only the disabled state can make this false.
  EXPECT_FALSE(dfReflectionExtensions::Signal(target, "OnTap", args));
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(dfReflectionExtensionsTest, ReturnedRoutineRunsOnTheReceiver) {
  GameObject* target = GameObject::Create("target");
  Listener* listener = target->AddComponent<Listener>();
  EXPECT_TRUE(dfReflectionExtensions::Signal(target, "OnRelease", {}));
  // The routine has already run up to its co_await by the time Signal returns.
  EXPECT_EQ(listener->routineSteps, 1);
  // Passing frames resumes the routine after NextFrame, which brings the count to 2.
  player.RunFrames(2);
  EXPECT_EQ(listener->routineSteps, 2);
}

TEST_F(dfReflectionExtensionsTest, SignalUpwardsStopsAtTheFirstReceiver) {
  GameObject* top = GameObject::Create("top");
  Listener* topListener = top->AddComponent<Listener>();
  GameObject* middle = GameObject::Create("middle", top->transform());
  Listener* middleListener = middle->AddComponent<Listener>();
  GameObject* leaf = GameObject::Create("leaf", middle->transform());
  const Value args[] = {Value(2)};
  // The leaf has no Listener, so the search climbs to the middle object, handles the signal there
  // and never gets to the top.
  EXPECT_TRUE(dfReflectionExtensions::SignalUpwards(leaf, "OnTap", args));
  EXPECT_EQ(middleListener->calls, std::vector<std::string>({"OnTap(2)"}));
  EXPECT_TRUE(topListener->calls.empty());
  // A null start object is allowed and counts as no receiver.
  EXPECT_FALSE(dfReflectionExtensions::SignalUpwards(nullptr, "OnTap", args));
}

TEST_F(dfReflectionExtensionsTest, MemberShims) {
  const engine::TypeInfo* type = engine::Reflection::Of<Listener>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(dfReflectionExtensions::GetBaseType(*type), engine::Reflection::Of<engine::Behaviour>());
  const engine::MemberInfo* method = dfReflectionExtensions::GetMethod(*type, "OnSwipe", std::vector<Value>{Value(1.5f)});
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(dfReflectionExtensions::GetMemberType(*method), engine::MemberKind::Method);
  // Unlike Signal with unfitting arguments, there is no parameterless OnSwipe to settle for, so an
  // empty list finds nothing.
  EXPECT_EQ(dfReflectionExtensions::GetMethod(*type, "OnSwipe", {}), nullptr);
}

// Field listings: a base and a derived type with fields, an event and excluded members.
struct HiddenHere : dfExcludedField {};

// Offers one plain field, one marked as excluded, an event and a method, to be seen through the
// derived type's listing.
class FieldBase : public engine::Behaviour {
 public:
  int baseValue = 0;
  int baseHidden = 0;
  engine::Event<int> Changed;
  void Rewind() { baseValue = 0; }
};

class FieldDerived : public FieldBase {
 public:
  int derivedValue = 0;
  float derivedHidden = 0.0f;
  int derivedAlso = 0;
  int Twice() const { return 2 * derivedValue; }
};

// Registering dfExcludedField as the base is what lets a field marked with HiddenHere be
// recognised as excluded.
ENGINE_REFLECT(HiddenHere, dfExcludedField) {}

ENGINE_REFLECT(FieldBase, engine::Behaviour) {
  r.Field("baseValue", &FieldBase::baseValue);
  r.Field("baseHidden", &FieldBase::baseHidden).Marked<dfExcludedField>();
  r.Event("Changed", &FieldBase::Changed);
  r.Method("Rewind", &FieldBase::Rewind);
}

ENGINE_REFLECT(FieldDerived, FieldBase) {
  // The C++ member is public; the NonPublic flag only makes reflection report it otherwise, so the
  // test can show that access does not filter the listing.
  r.Field("derivedValue", &FieldDerived::derivedValue, engine::MemberAccess::NonPublic);
  r.Field("derivedHidden", &FieldDerived::derivedHidden).Marked<HiddenHere>();
  // Registered as a property, so it must stay out of the field listing although it sits between
  // two fields.
  r.Property("Twice", &FieldDerived::Twice);
  r.Field("derivedAlso", &FieldDerived::derivedAlso);
}

// Reduces members to their names, keeping order, so listings can be compared with string literals.
std::vector<std::string> Names(const std::vector<const engine::MemberInfo*>& members) {
  std::vector<std::string> names;
  for (const engine::MemberInfo* member : members) names.push_back(member->name);
  return names;
}

// Own fields come first in registration order, then those of the base. Of the registered members,
// baseHidden and derivedHidden drop out through their markers, Twice and Rewind through their
// kind.
TEST_F(dfReflectionExtensionsTest, GetAllFieldsListsOwnFieldsBeforeTheBasesAndLeavesMarkedOnesOut) {
  const engine::TypeInfo* derived = dfReflectionExtensions::GetTypeInfo(engine::TypeKey::Of<FieldDerived>());
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->name(), "FieldDerived");
  // Non-public fields count; properties and methods are no fields; an event is one.
  EXPECT_EQ(Names(dfReflectionExtensions::GetAllFields(derived)),
            (std::vector<std::string>{"derivedValue", "derivedAlso", "baseValue", "Changed"}));
  EXPECT_TRUE(dfReflectionExtensions::GetAllFields(nullptr).empty());
  // A type without a registration gives null rather than an error.
  EXPECT_EQ(dfReflectionExtensions::GetTypeInfo(engine::TypeKey::Of<std::vector<int>>()), nullptr);

  // FindMember still returns a marked field; the exclusion is applied by IsIncludedField and
  // GetAllFields.
  const engine::MemberInfo* hidden = derived->FindMember("derivedHidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(dfReflectionExtensions::IsIncludedField(*hidden));  // through a derived marker
  EXPECT_TRUE(dfReflectionExtensions::IsIncludedField(*derived->FindMember("derivedAlso")));
}

TEST_F(dfReflectionExtensionsTest, EmptyTypesFindsTheParameterlessMethod) {
  EXPECT_TRUE(dfReflectionExtensions::EmptyTypes().empty());
  const engine::TypeInfo* type = engine::Reflection::Of<Listener>();
  const engine::MemberInfo* method = dfReflectionExtensions::GetMethod(*type, "OnTap", dfReflectionExtensions::EmptyTypes());
  ASSERT_NE(method, nullptr);
  // Both OnTap overloads share the name, so the empty parameter list is what proves the right one
  // was picked.
  EXPECT_TRUE(method->parameters.empty());
}

}  // namespace
