/*
 * Checks a typed key-value store whose values live in memory until Save writes them to a JSON
 * file. Reload drops what is in memory and reads the file again, which lets a test play a restart
 * within one process. Save and WriteFileAtomic return something that converts to true on failure,
 * hence the ASSERT_FALSE around them. The damaged-file tests write the store's own file directly
 * and then reload it.
 */
#include "engine/player_prefs.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/file_io.h"

namespace {

using engine::PlayerPrefs;

// Keys are written in one string width and read in the other on purpose: "volume" and u"volume"
// have to name the same entry.
TEST(PlayerPrefs, TypedValuesAndDefaults) {
  PlayerPrefs::SetInt("count", 7);
  PlayerPrefs::SetFloat(u"volume", 0.25f);
  PlayerPrefs::SetString("name", u"Zoë");
  EXPECT_EQ(PlayerPrefs::GetInt(u"count"), 7);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), u"Zoë");
  // Another type than the stored one, or a missing key, reads as the default.
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("count", u"none"), u"none");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
  // A key holds one value of one type, so storing text replaces the 7 and GetInt falls back to its
  // default.
  PlayerPrefs::SetString("count", u"now text");
  EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
}

TEST(PlayerPrefs, HasDeleteAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey(u"b"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

// The values are picked to strain the file format: the largest int, a float with no exact decimal
// or binary match that must still come back bit for bit, and text whose newline and quotes need
// escaping.
TEST(PlayerPrefs, SavedValuesSurviveRestartUnsavedDoNot) {
  PlayerPrefs::SetInt("kept", 2147483647);
  PlayerPrefs::SetFloat("ratio", 0.1f);
  PlayerPrefs::SetString("text", u"line\n\"quoted\"");
  ASSERT_FALSE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("lost", 5);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2147483647);
  EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("text"), u"line\n\"quoted\"");
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// The text breaks off after the key "b". The entry for "a" is complete, yet it is not salvaged:
// the file counts as a whole. A later Save replaces the damaged file.
TEST(PlayerPrefs, DamagedFileReadsAsEmpty) {
  const auto path = engine::Application::persistentDataPath() / PlayerPrefs::FileName();
  ASSERT_FALSE(engine::WriteFileAtomic(path, "{\"a\": {\"int\": 3}, \"b\": "));
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::SetInt("a", 4);
  ASSERT_FALSE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
}

// A hand-edited or damaged file may hold numbers the entry's type cannot: such an entry
// is dropped (its default is read), never wrapped round or converted out of range.
TEST(PlayerPrefs, NumbersTheEntryCannotHoldAreDropped) {
  // Wrapping would turn 4294967297 into 1 and 18446744073709551615 into -1, and 1e39 is above the
  // largest float, about 3.4028e38. The last three entries are just inside their limits or, like
  // 12, a whole number where a float is wanted, and must survive beside the dropped ones.
  const auto path = engine::Application::persistentDataPath() / PlayerPrefs::FileName();
  ASSERT_FALSE(engine::WriteFileAtomic(path,
                                       "{\"big\": {\"int\": 4294967297}, \"low\": {\"int\": -2147483649},"
                                       " \"huge\": {\"int\": 18446744073709551615},"
                                       " \"far\": {\"float\": 1e39}, \"deep\": {\"float\": -1e300},"
                                       " \"edge\": {\"int\": -2147483648}, \"top\": {\"float\": 3.4e38},"
                                       " \"whole\": {\"float\": 12}}"));
  PlayerPrefs::Reload();
  for (const char* key : {"big", "low", "huge", "far", "deep"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
  }
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int expression.
  EXPECT_EQ(PlayerPrefs::GetInt("edge"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("top"), 3.4e38f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole"), 12.0f);
}

}  // namespace
