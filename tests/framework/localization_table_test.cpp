#include "framework/localization_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "ui/text/df_language_manager.h"

namespace {

class LocalizationTableTest : public testing::Test {
 protected:
  LocalizationTableTest() {
    table.set_DataFile(std::make_shared<engine::TextAsset>("table", "KEY,EN,DE\nHELLO,Hello,Hallo\nBLANK,,\n"));
  }
  engine::Player player;
  LocalizationTable table;
};

TEST_F(LocalizationTableTest, FallsBackToTheKey) {
  EXPECT_EQ(table.GetText(u"HELLO"), u"HELLO");  // before any language was applied
  EXPECT_FALSE(table.IsReady());
  engine::GameObject* gui = engine::GameObject::Create("gui");
  gui->AddComponent<dfLanguageManager>();
  EXPECT_TRUE(table.ApplyLanguage(u"de"));  // another letter case names the same language
  EXPECT_TRUE(table.IsReady());
  EXPECT_EQ(table.GetText(u"HELLO"), u"Hallo");
  EXPECT_EQ(table.GetText(u"BLANK"), u"BLANK");  // an empty cell shows the key
  EXPECT_EQ(table.GetText(u"MISSING"), u"MISSING");
  EXPECT_FALSE(table.LoadLanguage(u"Klingon"));
  EXPECT_EQ(table.GetText(u"HELLO"), u"Hallo");  // a bad code changes nothing

  engine::Object::DestroyImmediate(gui);
  EXPECT_EQ(table.GetText(u"HELLO"), u"HELLO");  // the manager went with its scene object
}

TEST_F(LocalizationTableTest, WithoutManagerOrHostNothingIsApplied) {
  EXPECT_TRUE(table.ApplyLanguage(u"EN"));
  EXPECT_FALSE(table.IsReady());
  EXPECT_EQ(table.GetText(u"HELLO"), u"HELLO");
}

}  // namespace
