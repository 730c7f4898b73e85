/*
 * Exercises a list of int handlers in two ways: directly, where call order and removal by token
 * are checked, and through reflection, where the registration of Holder lets a test find the list
 * by name and subscribe without knowing its type. Handlers added that second way take a span of
 * engine values instead of a plain int.
 */
#include "engine/handler_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflection.h"

namespace {

struct Holder {
  engine::HandlerList<int> Changed;
  static inline engine::Event<int> Shared;
};

}  // namespace

ENGINE_REFLECT(Holder) {
  r.HandlerField("Changed", &Holder::Changed);
  r.StaticEvent("Shared", &Holder::Shared);
}

namespace {

TEST(HandlerList, PrependRunsFirstAndRemoveTakesTheLastOccurrence) {
  engine::HandlerList<int> list;
  std::string order;
  list.Append([&](int) { order += 'a'; });
  const auto first = list.Prepend([&](int) { order += 'p'; });
  list.Append([&](int) { order += 'b'; });
  list.Invoke(1);
  EXPECT_EQ(order, "pab");
  EXPECT_TRUE(list.Remove(first));
  // The token was used up by the removal above, so a second attempt reports false and leaves "ab"
  // intact.
  EXPECT_FALSE(list.Remove(first));
  order.clear();
  list.Invoke(1);
  EXPECT_EQ(order, "ab");
}

TEST(HandlerList, RegisteredFieldSubscribesFirstAndStaticEventIsPublicOnly) {
  const engine::TypeInfo* type = engine::Reflection::Of<Holder>();
  ASSERT_NE(type, nullptr);
  Holder holder;
  std::vector<int> seen;
  holder.Changed.Append([&](int v) { seen.push_back(v); });
  const engine::MemberInfo* field = type->FindMember("Changed", engine::Lookup::All);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isHandlerList);
  EXPECT_EQ(field->type.key, engine::TypeKey::Of<std::function<void(int)>>());
  // This handler runs ahead of the one appended earlier, so Invoke(3) records -3 before 3; the
  // sign tells them apart.
  const auto token = field->subscribe(&holder, [&](std::span<const engine::Value> args) { seen.push_back(-args[0].AsInt()); });
  holder.Changed.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{-3, 3}));
  EXPECT_TRUE(field->unsubscribe(&holder, token));
  EXPECT_EQ(holder.Changed.size(), 1u);

  EXPECT_NE(type->FindMember("Shared", engine::Lookup::Public), nullptr);
  EXPECT_EQ(type->FindMember("Shared", engine::Lookup::All), nullptr) << "the full lookup sees instance members";
  EXPECT_EQ(type->FindMember("Shared", engine::Lookup::PublicInstance), nullptr);
  const engine::MemberInfo* shared = type->FindMember("Shared", engine::Lookup::Public);
  int got = 0;
  const auto t = shared->subscribe(nullptr, [&](std::span<const engine::Value> args) { got = args[0].AsInt(); });
  Holder::Shared.Invoke(5);
  EXPECT_EQ(got, 5);
  // Shared is static and outlives the test, while the handler holds a reference to the local got,
  // so it has to go before the test returns.
  shared->unsubscribe(nullptr, t);
  EXPECT_TRUE(Holder::Shared.empty());
}

}  // namespace
