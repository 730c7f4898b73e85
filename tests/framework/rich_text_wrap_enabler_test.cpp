#include "framework/rich_text_wrap_enabler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "framework/resolution_manager.h"
#include "framework/settings_manager.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace {

// After every scene load in a character-wrap language, the settings manager makes every
// rich text label keep its white space and the enabler makes it force its wraps; in
// other languages both leave the labels alone.
TEST(RichTextWrapEnabler, LabelsOfALoadedSceneFollowTheLanguage) {
  engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English);
  engine::Player player;
  engine::GameObject* managers = engine::GameObject::Create("managers");
  managers->SetActive(false);
  managers->AddComponent<ResolutionManager>();
  auto* settings = managers->AddComponent<SettingsManager>();
  settings->SetLanguageCodes({u"EN", u"JA", u"ZH"});
  managers->AddComponent<RichTextWrapEnabler>();
  managers->SetActive(true);
  std::vector<dfRichTextLabel*> labels;
  engine::SceneManager::RegisterScene("Journal", [&labels](engine::Scene) {
    labels.push_back(engine::GameObject::Create("page")->AddComponent<dfRichTextLabel>());
  });

  const struct {
    int language;
    bool wraps;
  } rows[] = {{0, false}, {1, true}, {2, true}, {0, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    settings->set_LanguageIndex(row.language);
    labels.clear();
    engine::SceneManager::LoadScene("Journal");
    player.Step();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->get_PreserveWhitespace(), row.wraps);
    EXPECT_EQ(labels[0]->get_ForceTextWrap(), row.wraps);
  }
  engine::SystemInfo::ClearSystemLanguage();
}

}  // namespace
