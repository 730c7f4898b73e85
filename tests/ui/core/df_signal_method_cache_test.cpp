/*
 * Checks how a signal's name and arguments are turned into a method call on a reflected receiver,
 * and how that choice is cached by type and name. TryInvoke reports whether a method ran, and the
 * receiver logs which one it was. The first message for a name settles the entry, even when
 * nothing was found, and later messages are held to it.
 */
#include "ui/core/df_signal_method_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/material.h"

namespace {

using engine::Value;

class Receiver : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  void Both(engine::Behaviour*, int value) { calls.push_back("Both(sender, " + std::to_string(value) + ")"); }
  void BothNoArgs() { calls.push_back("Both()"); }
  void OnlyNoArgs() { calls.push_back("OnlyNoArgs()"); }
  void TakesObject(engine::GameObject* object) { calls.push_back(object == nullptr ? "TakesObject(null)" : "TakesObject"); }
};

ENGINE_REFLECT(Receiver, engine::Behaviour) {
  // The parameterless overload is registered first on purpose: a lookup that took the first match
  // by name would choose it and fail the test.
  r.Method("Both", &Receiver::BothNoArgs);
  r.Method("Both", &Receiver::Both);
  r.Method("OnlyNoArgs", &Receiver::OnlyNoArgs);
  r.Method("TakesObject", &Receiver::TakesObject);
}

class dfSignalMethodCacheTest : public ::testing::Test {
 protected:
  Receiver* receiver = nullptr;
  // As a member it is constructed before SetUp runs, so the player exists by the time the game
  // object is created.
  engine::Player player;
  void SetUp() override { receiver = engine::GameObject::Create("r")->AddComponent<Receiver>(); }
  std::size_t EntriesFor(std::string_view name) const {
    std::size_t n = 0;
    for (const auto& entry : dfSignalMethodCache::Entries()) n += entry.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(dfSignalMethodCacheTest, MethodTakingTheArgumentsWinsOverTheParameterlessOne) {
  const Value args[] = {Value(static_cast<engine::Object*>(receiver)), Value(5)};
  EXPECT_TRUE(dfSignalMethodCache::TryInvoke(receiver, "Both", args));
  // Two arguments are sent to a method that takes none; it still runs, and they are dropped.
  EXPECT_TRUE(dfSignalMethodCache::TryInvoke(receiver, "OnlyNoArgs", args));
  EXPECT_EQ(receiver->calls, std::vector<std::string>({"Both(sender, 5)", "OnlyNoArgs()"}));
}

TEST_F(dfSignalMethodCacheTest, UnknownNameMissesEveryTimeWithOneEntry) {
  const Value args[] = {Value(1)};
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(dfSignalMethodCache::TryInvoke(receiver, "Nothing", args));
  // The miss itself is cached, as an entry whose method is null, so three failed calls leave one
  // entry and not three.
  EXPECT_EQ(EntriesFor("Nothing"), 1u);
  const dfSignalMethodCache::Entry* entry =
      dfSignalMethodCache::FindEntry(engine::TypeKey::Of<Receiver>(), "Nothing");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->method, nullptr);
  EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(dfSignalMethodCacheTest, NullArgumentFitsAnObjectParameter) {
  // An empty Value is accepted for the pointer parameter and arrives there as nullptr.
  const Value args[] = {Value()};
  EXPECT_TRUE(dfSignalMethodCache::TryInvoke(receiver, "TakesObject", args));
  EXPECT_EQ(receiver->calls, std::vector<std::string>({"TakesObject(null)"}));
}

TEST_F(dfSignalMethodCacheTest, FirstMessageFixesTheChoiceAndLaterMismatchesMiss) {
  const Value first[] = {Value(static_cast<engine::Object*>(receiver)), Value(2)};
  const Value other[] = {Value(u"text")};
  EXPECT_TRUE(dfSignalMethodCache::TryInvoke(receiver, "Both", first));
  // The parameterless overload could have taken this message, but the entry is already bound to
  // the one with two parameters. The methods are not searched again, so the call misses and
  // nothing is logged.
  EXPECT_FALSE(dfSignalMethodCache::TryInvoke(receiver, "Both", other));
  EXPECT_EQ(receiver->calls, std::vector<std::string>({"Both(sender, 2)"}));
}

TEST_F(dfSignalMethodCacheTest, MissingTargetsAreMisses) {
  // Receiver does answer to this name, so the miss comes from the target and not from the name.
  EXPECT_FALSE(dfSignalMethodCache::TryInvoke(nullptr, "Both", {}));
  // An unregistered type cannot be looked up at all.
  engine::Material unregistered;
  EXPECT_FALSE(dfSignalMethodCache::TryInvoke(&unregistered, "Both", {}));
}

}  // namespace
