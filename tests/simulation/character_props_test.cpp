/*
 * Checks which props a character shows for its condition: one scored main look, weighted overlays,
 * details that fit, and the refresh that combines them. Short recipes become shared prop records,
 * which go to a character directly or through the registry, and the outcome is read back as a list
 * of names in the order shown. Props stay shown until hidden, so tests that choose repeatedly hide
 * them between choices. Random choices are run over fixed seeds or many repeats. The last test
 * follows a variant prop to its sprite in the journal view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/named_entry.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "support/cat.h"

namespace {

using Prop = std::shared_ptr<CharacterPropRecord>;

// The rows fill this by position, so the order of the fields matters: {"thirsty", 0, 0, true} is
// group 0, stage 0, for low A. Fields left out make a plain prop that asks for no condition.
struct PropRecipe {
  const char* name;
  int group = 0;
  int minStage = 0;
  bool lowA = false;
  bool afflicted = false;
  bool deadOnly = false;
  const char16_t* stateKey = u"";
};

Prop MakeProp(int kind, const PropRecipe& recipe) {
  auto prop = std::make_shared<CharacterPropRecord>();
  prop->set_Kind(kind);
  prop->set_Name(engine::ToUtf16(recipe.name));
  prop->set_Group(recipe.group);
  prop->set_MinStage(recipe.minStage);
  prop->set_WhenLowA(recipe.lowA);
  prop->set_WhenAfflicted(recipe.afflicted);
  prop->set_DeadOnly(recipe.deadOnly);
  prop->set_StateKey(recipe.stateKey);
  return prop;
}

CharacterStats::PropList MakeList(int kind, const std::vector<PropRecipe>& recipes) {
  CharacterStats::PropList list;
  for (const PropRecipe& recipe : recipes) list.push_back(MakeProp(kind, recipe));
  return list;
}

// Joins the names with commas in the order they were shown, so a comparison checks order and
// number as well as content. No props give an empty string.
std::string Shown(const CharacterStats& character) {
  std::string names;
  for (const auto& prop : character.get_ShownProps()) names += test_support::Cat(names.empty() ? "" : ",", engine::ToUtf8(prop->get_Name()));
  return names;
}

class CharacterPropsTest : public ::testing::Test {
 protected:
  engine::Player player;
};

TEST_F(CharacterPropsTest, ScoredChoiceFollowsFlagsStageGroupAndState) {
  struct Row {
    const char* name;
    void (*prepare)(CharacterStats&);
    // -1 equals none of the groups used in the rows, so only the row that passes 3 gets a group
    // match.
    int group;
    std::vector<PropRecipe> props;
    const char* chosen;  // "" for none
  };
  const Row rows[] = {
      {"matching flags win", [](CharacterStats& c) { c.set_IsLowA(true); }, -1,
       {{"plain"}, {"thirsty", 0, 0, true}}, "thirsty"},
      {"a flag the character lacks loses", [](CharacterStats&) {}, -1, {{"thirsty", 0, 0, true}, {"plain"}}, "plain"},
      {"the exact stage beats an earlier one", [](CharacterStats& c) { c.set_CheckCount(3); }, -1,
       {{"early", 0, 2}, {"exact", 0, 3}, {"later", 0, 4}}, "exact"},
      {"a later stage scores below any earlier one", [](CharacterStats& c) { c.set_CheckCount(1); }, -1,
       {{"later", 0, 4}, {"start", 0, 0}}, "start"},
      {"the group is worth more than every flag", [](CharacterStats& c) { c.set_IsLowA(true); }, 3,
       {{"thirsty", 0, 0, true}, {"grouped", 3}}, "grouped"},
      {"dead: the last dead-only prop", [](CharacterStats& c) { c.Kill(3); }, -1,
       {{"first grave", 0, 0, false, false, true}, {"alive"}, {"second grave", 0, 0, false, false, true}},
       "second grave"},
      {"dead without a dead-only prop: none", [](CharacterStats& c) { c.Kill(3); }, -1, {{"alive"}}, ""},
      {"locked: the last prop of its own key", [](CharacterStats& c) { c.set_IsLocked(true); }, -1,
       {{"plain"}, {"own", 0, 0, false, false, false, u"replaced"}, {"other", 0, 0, false, false, false, u"other"}}, "own"},
      {"unlocked: keyed and dead-only props are skipped", [](CharacterStats&) {}, -1,
       {{"keyed", 0, 0, false, false, false, u"other"}, {"grave", 0, 0, false, false, true}}, ""},
      {"an empty list", [](CharacterStats&) {}, -1, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats character(u"Ted", false, true, true);
    row.prepare(character);
    auto props = MakeList(CharacterPropRecord::kMainLook, row.props);
    // The locked row's own key is the character's.
    for (auto& prop : props) {
      if (prop->get_Name() == u"own") prop->set_StateKey(character.get_StateKey());
    }
    // The chosen prop is both returned and added to the shown ones, and the two must agree; with
    // no choice the pointer is null and the list stays empty.
    const CharacterPropRecord* chosen = character.ShowBestProp(props, row.group);
    EXPECT_EQ(chosen != nullptr ? engine::ToUtf8(chosen->get_Name()) : "", row.chosen);
    EXPECT_EQ(Shown(character), row.chosen);
  }
}

TEST_F(CharacterPropsTest, TiesGoToALaterLowAPropWhenLowOnAElseToACoin) {
  // Equal scores by construction: a low-A prop loses a point to a plain one only when
  // the character is not low on A, so both props are made for low A in the first case.
  CharacterStats low(u"Ted", false, true, true);
  low.set_IsLowA(true);
  const auto lowProps = MakeList(CharacterPropRecord::kMainLook, {{"first", 0, 0, true}, {"second", 0, 0, true}});
  // Twenty seeds give the same answer, so no coin is tossed between two low-A props.
  for (int seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(low.ShowBestProp(lowProps, -1)->get_Name(), u"second");
    // Takes the choice off again, so the next seed starts with no prop shown.
    low.HideProps();
  }
  CharacterStats plain(u"Ted", false, true, true);
  const auto plainProps = MakeList(CharacterPropRecord::kMainLook, {{"first"}, {"second"}});
  // Collects the different winners; a size of 2 means each prop won at least once over the 40
  // seeds.
  std::set<std::u16string> seen;
  for (int seed = 0; seed < 40; ++seed) {
    engine::Random::InitState(seed);
    seen.insert(plain.ShowBestProp(plainProps, -1)->get_Name());
    plain.HideProps();
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CharacterPropsTest, WeightedOverlayIsForTheLockedOrTheDeadAndTheOnceOnlyPropFades) {
  CharacterStats alive(u"Ted", false, true, true);
  auto overlays = MakeList(CharacterPropRecord::kOverlay, {{"locked look"}});
  // The overlay asks for no condition, yet it is refused while the character is neither locked nor
  // dead.
  EXPECT_FALSE(alive.ShowWeightedProp(overlays));
  alive.set_IsLocked(true);
  EXPECT_TRUE(alive.ShowWeightedProp(overlays));
  EXPECT_EQ(Shown(alive), "locked look");

  CharacterStats dead(u"Ted", false, true, true);
  dead.Kill(3);
  auto ghost = MakeList(CharacterPropRecord::kOverlay, {{"GhostOverlay", 0, 0, false, false, true}});
  EXPECT_TRUE(dead.ShowWeightedProp(ghost));
  // Showing this prop set the weight on the record itself. The list shares that record, so the
  // change outlasts HideProps.
  EXPECT_FLOAT_EQ(ghost[0]->get_Weight(), 0.0f);
  // A weight of 0 is drawn only by an exact 0.0; the prop is not shown again.
  dead.HideProps();
  engine::Random::InitState(5);
  EXPECT_FALSE(dead.ShowWeightedProp(ghost));
  // Weight 0.5: some refreshes show it and some do not.
  auto half = MakeList(CharacterPropRecord::kOverlay, {{"sometimes", 0, 0, false, false, true}});
  half[0]->set_Weight(0.5f);
  int shown = 0;
  for (int i = 0; i < 40; ++i) {
    if (dead.ShowWeightedProp(half)) ++shown;
    dead.HideProps();
  }
  // The two bounds together ask for at least one showing and one refusal; the exact number is left
  // to the draws.
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 40);
}

TEST_F(CharacterPropsTest, MatchingDetailsExcludeStatesTheCharacterIsNotInAndSortByFit) {
  CharacterStats character(u"Ted", false, true, true);
  character.set_IsLowA(true);
  const auto details = MakeList(CharacterPropRecord::kDetail, {{"plain"},
                                                               {"sick", 0, 0, false, true},
                                                               {"thirsty", 0, 0, true},
                                                               {"other group", 1, 0, true}});
  // The sick detail is dropped because the character is not afflicted, and the last one because it
  // belongs to group 1. Thirsty is listed after plain but shown first, since its fit is 5 against
  // 3.
  EXPECT_TRUE(character.ShowMatchingProps(details, 0));
  EXPECT_EQ(Shown(character), "thirsty,plain");
  EXPECT_EQ(details[2]->get_Fit(), 5);
  EXPECT_EQ(details[0]->get_Fit(), 3);
  character.HideProps();
  EXPECT_FALSE(character.ShowMatchingProps(MakeList(CharacterPropRecord::kDetail, {{"sick", 0, 0, false, true}}), 0));
  // The better fit sorts first: comparing 3 with 5 gives 1, so the first argument goes later, and
  // the reverse gives -1.
  EXPECT_EQ(CharacterStats::CompareFit(*details[0], *details[2]), 1);
  EXPECT_EQ(CharacterStats::CompareFit(*details[2], *details[0]), -1);
  EXPECT_EQ(CharacterStats::CompareFit(*details[0], *details[0]), 0);
}

TEST_F(CharacterPropsTest, RefreshBuildsTheLookAroundTheMainLooksGroup) {
  CharacterStats character(u"Ted", false, true, true);
  // Files each recipe on the character under its kind, which is where RefreshProps takes its
  // choices from.
  auto file = [&](int kind, const std::vector<PropRecipe>& recipes) {
    for (auto& prop : MakeList(kind, recipes)) character.FileProp(prop);
  };
  file(CharacterPropRecord::kMainLook, {{"coat", 3}});
  file(CharacterPropRecord::kBaseLook, {{"body", 0}, {"coat body", 3}});
  file(CharacterPropRecord::kFlash, {{"blink", 0}, {"coat blink", 3}});
  file(CharacterPropRecord::kDetail, {{"scarf", 3}, {"hat", 0}});
  file(CharacterPropRecord::kVariantExtra, {{"badge", 0}, {"coat badge", 3}});
  file(CharacterPropRecord::kVariantSprite, {{"arm", 0}, {"coat arm", 3}});
  file(9, {{"never filed"}});
  character.RefreshProps();
  // The main look is in group 3, so the other kinds follow it: coat body is taken over body, and
  // hat in group 0 is left out. The prop of kind 9 does not appear at all.
  EXPECT_EQ(Shown(character), "coat,coat body,coat blink,scarf,coat badge,coat arm");
  ASSERT_NE(character.FindShownProp(CharacterPropRecord::kFlash), nullptr);
  EXPECT_EQ(character.FindShownProp(CharacterPropRecord::kFlash)->get_Name(), u"coat blink");
  EXPECT_EQ(character.GetShownProps(CharacterPropRecord::kDetail).size(), 1u);
  EXPECT_TRUE(character.GetShownProps(CharacterPropRecord::kOverlay).empty());
  // A second refresh starts from nothing: the same props, not twice as many.
  character.RefreshProps();
  EXPECT_EQ(character.get_ShownProps().size(), 6u);

  // Lost on an expedition (cause 8): nothing at all.
  character.Kill(8);
  // The props are still filed, so the empty result comes from the cause of death and not from a
  // lack of choices.
  character.RefreshProps();
  EXPECT_EQ(Shown(character), "");
}

TEST_F(CharacterPropsTest, RegistryFilesPropsByCharacterName) {
  CharacterRegistry registry;
  ASSERT_TRUE(registry.AddCharacter(u"Ted", true, false));
  ASSERT_TRUE(registry.AddCharacter(u"Timmy", true, true));
  EXPECT_TRUE(registry.AddPropToCharacter(u"Ted", MakeProp(CharacterPropRecord::kMainLook, {"coat"})));
  EXPECT_TRUE(registry.AddPropToCharacter(u"Timmy", MakeProp(CharacterPropRecord::kMainLook, {"cap"})));
  EXPECT_FALSE(registry.AddPropToCharacter(u"Nobody", MakeProp(CharacterPropRecord::kMainLook, {"hat"})));
  // Timmy was added with the last flag set, and this refresh with false passes him over. He shows
  // his cap only after the call that names him with true.
  registry.RefreshAllProps(false);
  EXPECT_EQ(Shown(*registry.FindByName(u"Ted", false)), "coat");
  EXPECT_EQ(Shown(*registry.FindByName(u"Timmy", true)), "");
  registry.RefreshPropsOf(u"Timmy", true);
  EXPECT_EQ(Shown(*registry.FindByName(u"Timmy", true)), "cap");
}

TEST_F(CharacterPropsTest, VariantSpritesComeFromTheEntrysAtlas) {
  JournalView view;
  auto* atlas = engine::GameObject::Create("hazmat")->AddComponent<dfAtlas>();
  // The entry below refers to this atlas by the name of its game object, so the two texts must
  // match.
  view.atlases.emplace_back(atlas);
  auto arm = MakeProp(CharacterPropRecord::kVariantSprite, {"arm"});
  arm->set_Extra(u"arm");
  auto* sprite = engine::GameObject::Create("arm")->AddComponent<dfSprite>();
  arm->set_Target(sprite->gameObject());
  sprite->set_SpriteName("before");
  NamedEntry entry;
  entry.Set(u"variant_hazmat", 1, {u"Ted"}, {SNamedValue(u"atlas", u"hazmat")});
  view.ApplyVariantSprites(true, {arm}, &entry, u"Ted");
  // The name is joined from the entry's key, the character and the prop's extra text:
  // variant_hazmat, Ted and arm.
  EXPECT_EQ(sprite->get_SpriteName(), "variant_hazmat_Ted_arm");
  EXPECT_EQ(sprite->get_Atlas(), atlas);
  // No variant: no sprite.
  view.ApplyVariantSprites(false, {arm}, &entry, u"Ted");
  // The name is cleared, not put back to the one the sprite had before the variant.
  EXPECT_EQ(sprite->get_SpriteName(), "");
}

}  // namespace
