/*
 * Checks how a named entry turns its stored texts into typed values and looks up names. A missing,
 * empty or unreadable value makes the getter return false and leaves the caller's variable alone.
 */
#include "framework/named_entry.h"

#include <gtest/gtest.h>

#include "engine/debug.h"
#include "engine/text/utf16.h"

namespace {

NamedEntry Entry() {
  NamedEntry e;
  e.Set(u"variant", 1, {u"Ted", u"Dolores"},
        {{u"extras", u"True"}, {u"count", u"12"}, {u"empty", u""}, {u"bad", u"yes"}});
  return e;
}

TEST(NamedEntry, TypedValues) {
  const NamedEntry e = Entry();
  struct Row {
    const char16_t* key;
    bool found;
    bool value;
  } bools[] = {{u"extras", true, true}, {u"missing", false, false}, {u"empty", false, false}, {u"bad", false, false}};
  engine::Debug::SetEchoToStderr(false);
  for (const Row& row : bools) {
    SCOPED_TRACE(engine::ToUtf8(row.key));
    // Declared anew for each row, so the true read from "extras" cannot carry over into the rows
    // that must leave it false.
    bool value = false;
    EXPECT_EQ(e.TryGetBool(row.key, value), row.found);
    EXPECT_EQ(value, row.value) << "untouched unless found";
  }
  int n = -1;
  EXPECT_TRUE(e.TryGetInt(u"count", n));
  EXPECT_EQ(n, 12);
  // "True" is no number, so n keeps the 12 from the read before.
  EXPECT_FALSE(e.TryGetInt(u"extras", n));
  EXPECT_EQ(n, 12);
}

TEST(NamedEntry, Names) {
  const NamedEntry e = Entry();
  EXPECT_TRUE(e.Contains(u"Ted"));
  EXPECT_FALSE(e.Contains(u"Timmy"));
  EXPECT_EQ(*e.GetFirstName(), u"Ted");
  NamedEntry none;
  EXPECT_FALSE(none.GetFirstName().has_value());
  EXPECT_FALSE(none.GetNamesArray().has_value());
  EXPECT_FALSE(none.Contains(u"Ted"));
}

}  // namespace
