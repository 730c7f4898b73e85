/*
 * Exercises the lookup of a component member by name and the observable wrapper that reads, writes
 * and watches such a member. MemberProbe supplies members of different kinds, and its registration
 * block decides which names can be found and with what access. The first fixture creates live
 * probes under a player. The second extends it by collecting logged errors, because some failed
 * writes are logged while others are thrown. Tests often change the probe directly and then
 * compare its state with what the wrapper reports.
 */
#include "ui/controls/binding/df_component_member_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "ui/controls/binding/df_observable_property.h"
#include "ui/core/df_exceptions.h"

namespace {

// The backing state is public so that a test can change a value without the wrapper noticing, or
// inspect it without going through a getter.
class MemberProbe : public engine::Behaviour {
 public:
  int Count = 0;
  float Ratio = 0.5f;
  const int Fixed = 7;
  engine::Vector3 Where{};
  engine::Event<int> Changed;
  static inline engine::Event<> Broadcast;
  int hidden = 1;

  float get_Speed() const { return speed; }
  void set_Speed(float v) {
    speed = v;
    // Counts setter calls, so a write that stores the same value again can still be detected.
    ++speedWrites;
  }
  std::u16string get_Title() const { return title; }
  void set_Title(std::u16string v) { title = std::move(v); }
  int get_ReadOnly() const { return 4; }
  int Twice(int v) { return 2 * v; }
  void Secret() { ++secrets; }

  float speed = 1.0f;
  int speedWrites = 0;
  std::u16string title;
  int secrets = 0;
};

// Has a Count of the same type as the one in MemberProbe but no registration block, so a failed
// lookup here comes from the missing registration alone.
class UnregisteredProbe : public engine::Behaviour {
 public:
  int Count = 0;
};

}  // namespace

ENGINE_REFLECT(MemberProbe, engine::Behaviour) {
  r.Field("Count", &MemberProbe::Count);
  r.Field("Ratio", &MemberProbe::Ratio);
  r.Field("Fixed", &MemberProbe::Fixed);
  r.Field("Where", &MemberProbe::Where);
  r.Property("Speed", &MemberProbe::get_Speed, &MemberProbe::set_Speed);
  r.Property("Title", &MemberProbe::get_Title, &MemberProbe::set_Title);
  // No setter is registered, so a write through the wrapper has to leave the value at 4.
  r.Property("ReadOnly", &MemberProbe::get_ReadOnly);
  r.Event("Changed", &MemberProbe::Changed);
  r.StaticEvent("Broadcast", &MemberProbe::Broadcast);
  r.Method("Twice", &MemberProbe::Twice);
  // Secret tells the two lookups apart: GetMethod finds it, while get_IsValid and GetMemberType
  // accept public members only.
  r.Method("Secret", &MemberProbe::Secret, engine::MemberAccess::NonPublic);
  r.Field("hidden", &MemberProbe::hidden, engine::MemberAccess::NonPublic);
  // A second registration of the name: the first one wins.
  r.Method("Count", &MemberProbe::Secret);
}

namespace {

class MemberInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both probes sit on one game object, so they differ only in whether their type is registered.
    engine::GameObject* object = engine::GameObject::Create("probe");
    probe = object->AddComponent<MemberProbe>();
    unregistered = object->AddComponent<UnregisteredProbe>();
  }
  dfComponentMemberInfo Of(std::u16string name) const { return dfComponentMemberInfo(probe, std::move(name)); }

  // Being a fixture member, the player exists before SetUp creates the first object and is
  // destroyed only after TearDown.
  engine::Player player;
  MemberProbe* probe = nullptr;
  UnregisteredProbe* unregistered = nullptr;
};

TEST_F(MemberInfoTest, IsValidOnlyForPublicRegisteredMembersOfALiveComponent) {
  const struct {
    std::u16string name;
    bool valid;
  } rows[] = {
      {u"Count", true},  {u"Speed", true},   {u"Twice", true},  {u"Changed", true},
      {u"Broadcast", true}, {u"Secret", false}, {u"hidden", false}, {u"", false}, {u"Nothing", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.name));
    EXPECT_EQ(Of(row.name).get_IsValid(), row.valid);
  }
  EXPECT_FALSE(dfComponentMemberInfo(unregistered, u"Count").get_IsValid()) << "unregistered members cannot be bound";
  EXPECT_FALSE(dfComponentMemberInfo(nullptr, u"Count").get_IsValid());
  // The reference is made while the probe lives and queried after its destruction, so validity has
  // to be worked out at the time of the call and not remembered from construction.
  const dfComponentMemberInfo info = Of(u"Count");
  engine::Object::DestroyImmediate(probe);
  EXPECT_FALSE(info.get_IsValid());
}

// A method reports its return type, so Twice gives int. An event reports the type of its handler,
// so Event<int> gives std::function<void(int)>.
TEST_F(MemberInfoTest, MemberTypeByKind) {
  const struct {
    std::u16string name;
    engine::TypeKey type;
  } rows[] = {
      {u"Count", engine::TypeKey::Of<int>()},
      {u"Speed", engine::TypeKey::Of<float>()},
      {u"Twice", engine::TypeKey::Of<int>()},
      {u"Changed", engine::TypeKey::Of<std::function<void(int)>>()},
      {u"Broadcast", engine::TypeKey::Of<std::function<void()>>()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.name));
    EXPECT_EQ(Of(row.name).GetMemberType().key, row.type);
  }
  EXPECT_THROW(Of(u"Nothing").GetMemberType(), MissingMemberException);
  EXPECT_THROW(Of(u"Secret").GetMemberType(), MissingMemberException) << "the public lookup";
}

// Count is registered first as a field and later as a method. The search stops at the first entry
// of that name, finds a field and returns null; it does not go on to the later method.
TEST_F(MemberInfoTest, GetMethodUsesTheFullLookupAndTheFirstMatch) {
  const engine::MemberInfo* secret = Of(u"Secret").GetMethod();
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->access, engine::MemberAccess::NonPublic);
  EXPECT_EQ(Of(u"Count").GetMethod(), nullptr) << "the field registered first wins";
  EXPECT_EQ(Of(u"Nothing").GetMethod(), nullptr);
  EXPECT_EQ(Of(u"Broadcast").GetMethod(), nullptr);
}

// A name that exists but is the wrong kind gives InvalidCastException, while an unknown name gives
// MissingMemberException, so callers can tell the two apart.
TEST_F(MemberInfoTest, GetPropertyForFieldsAndPropertiesOnly) {
  probe->Count = 12;
  EXPECT_EQ(Of(u"Count").GetProperty()->get_Value(), engine::Value(12));
  EXPECT_EQ(Of(u"Speed").GetProperty()->get_Value(), engine::Value(1.0f));
  EXPECT_THROW(Of(u"Twice").GetProperty(), InvalidCastException);
  EXPECT_THROW(Of(u"Changed").GetProperty(), InvalidCastException);
  EXPECT_THROW(Of(u"Nothing").GetProperty(), MissingMemberException);
}

// A null component and an empty name each get their own placeholder, so an incomplete reference
// can still be printed in a message.
TEST_F(MemberInfoTest, DescriptionNamesTypeAndMember) {
  EXPECT_EQ(Of(u"Count").ToString(), u"[MemberProbe].Count");
  EXPECT_EQ(dfComponentMemberInfo(nullptr, u"").ToString(), u"[Missing ComponentType].[Missing MemberName]");
}

class ObservablePropertyTest : public MemberInfoTest {
 protected:
  void SetUp() override {
    // Creates the probes; without this call probe would stay null in each derived test.
    MemberInfoTest::SetUp();
    // The listener captures this, so TearDown has to remove it before the fixture dies. Otherwise
    // a later log message would write into a destroyed vector.
    logToken = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Error) errors.push_back(text);
    });
    engine::Debug::SetEchoToStderr(false);
  }
  void TearDown() override {
    engine::Debug::RemoveListener(logToken);
    engine::Debug::SetEchoToStderr(true);
  }
  engine::Debug::ListenerToken logToken = 0;
  std::vector<std::string> errors;
};

TEST_F(ObservablePropertyTest, ConstructionWritesAPropertyBackOnce) {
  // Assigning the field bypasses the setter and its counter, so the single write counted below
  // comes from the constructor storing the value it has just read.
  probe->speed = 3.0f;
  dfObservableProperty property(probe, u"Speed");
  EXPECT_EQ(probe->speedWrites, 1);
  EXPECT_FLOAT_EQ(probe->speed, 3.0f);
  EXPECT_FALSE(property.get_HasChanged());
  EXPECT_THROW(dfObservableProperty(probe, u"hidden"), ArgumentException) << "public instance members only";
  EXPECT_THROW(dfObservableProperty(probe, u"Broadcast"), ArgumentException);
}

TEST_F(ObservablePropertyTest, WritesConvertOrFail) {
  dfObservableProperty speed(probe, u"Speed");
  speed.set_Value(engine::Value(3));
  EXPECT_FLOAT_EQ(probe->speed, 3.0f) << "int converted to float";
  speed.set_Value(engine::Value(u"2.5"));
  EXPECT_FLOAT_EQ(probe->speed, 2.5f) << "text parsed";

  // Impossible on a property: logged, property unchanged.
  speed.set_Value(engine::Value(engine::Vector3(1, 2, 3)));
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(errors.size(), 1u);

  // Unparsable text is thrown to the caller even on a property, unlike the vector above, which was
  // only logged.
  EXPECT_THROW(speed.set_Value(engine::Value(u"fast")), FormatException);
  dfObservableProperty ratio(probe, u"Ratio");
  EXPECT_THROW(ratio.set_Value(engine::Value(engine::Vector3(1, 2, 3))), InvalidCastException) << "a field passes it on";
  ratio.set_Value(engine::Value(2));
  EXPECT_FLOAT_EQ(probe->Ratio, 2.0f);

  dfObservableProperty fixed(probe, u"Fixed");
  fixed.set_Value(engine::Value(9));
  EXPECT_EQ(probe->Fixed, 7) << "a constant field is never written";
  dfObservableProperty readOnly(probe, u"ReadOnly");
  readOnly.set_Value(engine::Value(9));
  EXPECT_EQ(readOnly.get_Value(), engine::Value(4));
  dfObservableProperty title(probe, u"Title");
  title.set_Value(engine::Value(1.5f));
  EXPECT_EQ(probe->title, u"1.5") << "anything converts to text";
  EXPECT_EQ(title.get_PropertyType().key, engine::TypeKey::Of<std::u16string>());
}

TEST_F(ObservablePropertyTest, HasChangedIsStickyUntilWriteOrClear) {
  dfObservableProperty count(probe, u"Count");
  count.set_Value(engine::Value(1));
  // The wrapper's own write does not count as a change; only a later difference from the written
  // value does.
  EXPECT_FALSE(count.get_HasChanged());
  probe->Count = 2;
  EXPECT_TRUE(count.get_HasChanged());
  probe->Count = 1;
  // The member went from 1 to 2, was queried, and returned to 1. A fresh comparison with 1 would
  // find no difference, so the earlier result must have been stored.
  EXPECT_TRUE(count.get_HasChanged()) << "stays set although the member changed back";
  count.ClearChangedFlag();
  EXPECT_FALSE(count.get_HasChanged());
  probe->Count = 5;
  EXPECT_TRUE(count.get_HasChanged());
  count.set_Value(engine::Value(6));
  EXPECT_FALSE(count.get_HasChanged());
  EXPECT_EQ(probe->Count, 6);

  dfObservableProperty where(probe, u"Where");
  probe->Where = engine::Vector3(0, 1, 0);
  EXPECT_TRUE(where.get_HasChanged()) << "vectors compare by value";
}

}  // namespace
