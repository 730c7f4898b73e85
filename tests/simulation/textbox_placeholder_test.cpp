/*
 * Checks a component that puts a grey hint into an empty text box on the same object and takes it
 * out for editing. The calls follow one editing session in order, so each check depends on the
 * state the earlier calls left.
 */
#include "simulation/textbox_placeholder.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "ui/text/controls/df_textbox.h"

namespace {

bool SameColor(engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(TextboxPlaceholder, ShowsTheGreyHintOnlyWhileTheBoxIsEmpty) {
  engine::Player player;
  auto* object = engine::GameObject::Create("mail");
  auto* box = object->AddComponent<dfTextbox>();
  auto* hint = object->AddComponent<TextboxPlaceholder>();
  // One frame runs before the first checks, which expect the hint in place without any call to the
  // component.
  player.Step();
  const engine::Color32 grey = hint->get_PlaceholderColor();
  const engine::Color32 white = hint->get_TextColor();
  EXPECT_EQ(box->get_Text(), TextboxPlaceholder::kDefaultPlaceholder);
  EXPECT_TRUE(SameColor(box->get_TextColor(), grey));

  hint->BeginEdit();  // the hint goes, the colour turns white
  EXPECT_TRUE(box->get_Text().empty());
  EXPECT_TRUE(SameColor(box->get_TextColor(), white));
  hint->EndEdit();  // left empty: the hint is back
  EXPECT_EQ(box->get_Text(), TextboxPlaceholder::kDefaultPlaceholder);
  EXPECT_TRUE(SameColor(box->get_TextColor(), grey));

  // The box itself still holds the hint here; the text passed in is what turns the colour white.
  hint->OnTextChanged(box, u"Dear");
  EXPECT_TRUE(SameColor(box->get_TextColor(), white));
  box->set_Text(u"Dear team");
  hint->EndEdit();  // a text of the player's stays
  hint->ClearPlaceholder();
  EXPECT_EQ(box->get_Text(), u"Dear team");
  // The hint is recognised by its text, so even one set from outside is cleared, unlike "Dear
  // team" above.
  box->set_Text(TextboxPlaceholder::kDefaultPlaceholder);
  hint->ClearPlaceholder();
  EXPECT_TRUE(box->get_Text().empty());
}

// Has no expectations: it passes if no call fails without a box, including the null one.
TEST(TextboxPlaceholder, WithoutATextBoxNothingHappens) {
  engine::Player player;
  auto* hint = engine::GameObject::Create("alone")->AddComponent<TextboxPlaceholder>();
  player.Step();
  hint->BeginEdit();
  hint->EndEdit();
  hint->ClearPlaceholder();
  hint->OnTextChanged(nullptr, u"x");
}

}  // namespace
