/*
 * Checks that the installed toolkit hooks answer from the settings and the shared WordWrapper.
 * Before a SettingsManager wakes they report no settings and no character wrapping; afterwards
 * they follow the chosen language. The hooks, the wrapper's texts and the system language are
 * shared, so the test puts them back at its end.
 */
#include "framework/toolkit_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/screen.h"
#include "framework/resolution_manager.h"
#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"

namespace {

TEST(ToolkitHooks, AnswerFromTheSettingsManagerOnceItWakes) {
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English);
  engine::Player player;
  dfGameHooks* previous = dfGameHooks::get_Instance();
  ToolkitHooks::InstallShared();
  EXPECT_FALSE(dfGameHooks::get_Instance()->get_HasSettings());
  EXPECT_FALSE(dfGameHooks::CharacterWrapActive());

  engine::GameObject* object = engine::GameObject::Create("managers");
  // While the object is inactive its components do not wake, so the language list is in place
  // before SetActive(true) starts both managers.
  object->SetActive(false);
  object->AddComponent<ResolutionManager>();
  auto* settings = object->AddComponent<SettingsManager>();
  settings->SetLanguageCodes({u"EN", u"JA"});
  object->SetActive(true);
  EXPECT_TRUE(dfGameHooks::get_Instance()->get_HasSettings());
  // The index picks from the list above: 0 is EN, which wraps by words, and 1 is JA, which wraps
  // by characters.
  settings->set_LanguageIndex(0);
  EXPECT_FALSE(dfGameHooks::CharacterWrapActive());
  settings->set_LanguageIndex(1);
  EXPECT_TRUE(dfGameHooks::CharacterWrapActive());

  WordWrapper& wrapper = WordWrapper::get_Instance();
  wrapper.set_JoinText(u"");
  wrapper.SetSeparator(u'`');
  EXPECT_EQ(dfGameHooks::get_Instance()->WrapText(u"a`b`c`d`e`f`g", 4, 1), u"abcd\nefg");
  EXPECT_EQ(dfGameHooks::get_Instance()->get_WrapSeparator(), u'`');
  wrapper.SetSeparator(u' ');
  EXPECT_EQ(dfGameHooks::get_Instance()->get_WrapSeparator(), u' ');
  wrapper.set_JoinText(u" ");
  dfGameHooks::Install(previous);
  engine::SystemInfo::ClearSystemLanguage();
}

}  // namespace
