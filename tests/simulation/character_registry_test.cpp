/*
 * Checks a registry that keeps characters in a main list and a second list, through lookups, the
 * daily update, random picks, slot queries, scene binding and saving. Most tests fill the
 * fixture's registry with AddFamily, change single members through Get and then ask the registry a
 * question. Tests that need a clean rule setting or a load target build a separate
 * CharacterRegistry instead. Random outcomes are checked over many seeds or against a range.
 */
#include "simulation/character_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class CharacterRegistryTest : public ShelterFixture {
 protected:
  // The members go in before the slot names that refer to them. A later call also puts the four
  // slot names back after a test has replaced them.
  void AddFamily() {
    for (std::u16string_view name : sim_names::kFamilyNames) AddMember(name);
    registry().set_SlotNames({std::u16string(sim_names::kCharacterName1), std::u16string(sim_names::kCharacterName2),
                              std::u16string(sim_names::kCharacterName3), std::u16string(sim_names::kCharacterName4)});
  }
  // Dereferences the lookup unchecked, so the name must already be in the main list.
  CharacterStats& Get(std::u16string_view name) { return *registry().FindByName(name, false); }
};

TEST_F(CharacterRegistryTest, AddingRefusesADuplicateAndFillsBothLists) {
  EXPECT_TRUE(registry().AddCharacter(u"a", true, false));
  EXPECT_FALSE(registry().AddCharacter(u"a", true, false));
  EXPECT_TRUE(registry().AddCharacter(u"b", false, true));
  // The flag runs opposite to AddCharacter's: true there puts a record in the main list, while
  // true here searches the second one.
  const CharacterStats* b = registry().FindByName(u"b", true);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->get_IsDead());
  EXPECT_FALSE(b->get_JoinedAlive());
  EXPECT_FALSE(b->get_UpdatesDaily());
  // Three calls but two records: the refused duplicate left nothing behind, and this list spans
  // both of the others.
  EXPECT_EQ(registry().get_Loaded().size(), 2u);
  EXPECT_EQ(registry().FindByName(u"b", false), nullptr);
}

TEST_F(CharacterRegistryTest, ADeathShocksTheOthers) {
  AddFamily();
  // Stats stop at 0, so with a threshold of 0 no value of stat D can lie below it and only the
  // shock is measured.
  for (CharacterStats* c : registry().GetList(false)) c->set_ThresholdD(0);
  Get(sim_names::kCharacterName3).set_CriticalCount(9);  // dies tonight of cause 2
  profile->set_Day(10);
  bool returned = false;
  registry().RunDailyUpdates(11, returned);
  ASSERT_TRUE(Get(sim_names::kCharacterName3).get_IsDead());
  // Members start with stat D at 100, so the accepted range means a loss of 20 to 49 points for
  // each survivor.
  for (std::u16string_view name : {sim_names::kCharacterName1, sim_names::kCharacterName2, sim_names::kCharacterName4}) {
    SCOPED_TRACE(engine::ToUtf8(name));
    EXPECT_GE(Get(name).get_StatD(), 51);
    EXPECT_LE(Get(name).get_StatD(), 80);
  }
}

TEST_F(CharacterRegistryTest, LastSurvivorIsDrivenToLowD) {
  // The rule drives stat D to 0 only in the first row. With the rule off, or with the one living
  // member inactive, it stays at 100.
  struct Row {
    const char* name;
    bool rule;
    bool lastInactive;
    int expectedD;
  } rows[] = {
      {"rule on", true, false, 0},
      {"rule off", false, false, 100},
      {"only living member inactive", true, true, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player::current();
    // A fresh registry for each row keeps the deaths and the rule of one row out of the next.
    CharacterRegistry reg;
    reg.set_LastSurvivorRule(row.rule);
    for (int i = 0; i < 4; ++i) reg.AddCharacter(std::u16string(1, static_cast<char16_t>(u'a' + i)), true, false);
    const auto& list = reg.GetList(false);
    // Three of the four die, which leaves list[3] as the one survivor whose stat D is checked.
    for (int i = 0; i < 3; ++i) {
      list[static_cast<std::size_t>(i)]->Kill(5);
      std::vector<std::u16string> told;  // the deaths were told: no further shock
      list[static_cast<std::size_t>(i)]->AddDeathLine(told);
    }
    list[3]->set_IsInactive(row.lastInactive);
    list[3]->set_ThresholdD(0);
    bool returned = false;
    reg.RunDailyUpdates(5, returned);
    EXPECT_EQ(list[3]->get_StatD(), row.expectedD);
  }
}

TEST_F(CharacterRegistryTest, PickRandomMemberFindsTheOnlyCandidateFromAnyStart) {
  EXPECT_EQ(registry().PickRandomMember(true), nullptr) << "empty list";
  AddFamily();
  Get(sim_names::kCharacterName1).Kill(5);
  Get(sim_names::kCharacterName2).set_IsInactive(true);
  Get(sim_names::kCharacterName4).SendAway(3, 3, true, true, true);
  // One member is dead, one inactive and one away, so the third is the right answer whatever the
  // seed.
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(registry().PickRandomMember(true), &Get(sim_names::kCharacterName3));
  }
  // Collects the distinct members drawn over 40 seeds. The dead and the inactive stay out, so two
  // pointers remain: the member at home and the one away.
  std::set<const CharacterStats*> seen;
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    seen.insert(registry().PickRandomMember(false));
  }
  EXPECT_EQ(seen.size(), 2u) << "with away members allowed, the away one qualifies too";
}

TEST_F(CharacterRegistryTest, SlotQueries) {
  AddFamily();
  // No record is called "nobody", so the second slot is empty and hides the valid name in the
  // third.
  registry().set_SlotNames({std::u16string(sim_names::kCharacterName1), u"nobody",
                            std::u16string(sim_names::kCharacterName3)});
  EXPECT_TRUE(registry().IsInSlots(&Get(sim_names::kCharacterName1)));
  EXPECT_FALSE(registry().IsInSlots(&Get(sim_names::kCharacterName3))) << "the walk stops at an empty slot";
  // Slot numbers past the end or below zero give null instead of an index error.
  EXPECT_EQ(registry().GetBySlot(7), nullptr);
  EXPECT_EQ(registry().GetBySlot(-1), nullptr);

  // Restores the four real slot names before the queries over the whole family.
  AddFamily();
  for (CharacterStats* c : registry().GetList(false)) c->set_IsInactive(true);
  // Living but inactive members satisfy the false form and not the true one, which holds only
  // after the deaths below.
  EXPECT_TRUE(registry().AllActiveMatch(false)) << "only inactive members live";
  EXPECT_FALSE(registry().AllActiveMatch(true));
  EXPECT_FALSE(registry().AnySlotActive());
  for (CharacterStats* c : registry().GetList(false)) c->Kill(5);
  EXPECT_TRUE(registry().AllActiveMatch(true));
}

// A record binds to the object its scene handed in, and only while that object is what a
// search by its name would find: a renamed, deactivated or destroyed one is not bound
// through the handed-in table. A scene that handed in nothing is searched instead; one
// that did answers for every character, so an outsider without a portrait has none.
TEST_F(CharacterRegistryTest, RecordsBindToTheObjectsTheSceneHandedIn) {
  const auto objectNameOf = [](std::u16string_view name) {
    return engine::ToUtf8(sim_names::kCharacterObjectPrefix) + engine::ToUtf8(name);
  };
  // Must come before the first SetSceneRoot, because a scene that has handed in an object is no
  // longer searched.
  engine::GameObject* searched = engine::GameObject::Create(objectNameOf(sim_names::kCharacterName2));
  EXPECT_EQ(AddMember(sim_names::kCharacterName2).get_SceneRoot(), searched) << "nothing handed in: searched";

  enum class Change { None, Renamed, Deactivated, Destroyed };
  const struct Row {
    const char* name;
    Change change;
    bool bound;
  } rows[] = {
      {"as handed in", Change::None, true},
      {"renamed", Change::Renamed, false},
      {"deactivated", Change::Deactivated, false},
      {"destroyed", Change::Destroyed, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::GameObject* portrait = engine::GameObject::Create(objectNameOf(sim_names::kCharacterName1));
    // The object is handed in first and changed afterwards, so the table still holds it when the
    // record is added and binding has to check it again.
    registry().SetSceneRoot(sim_names::kCharacterName1, portrait);
    switch (row.change) {
      case Change::None: break;
      case Change::Renamed: portrait->set_name("Portrait"); break;
      case Change::Deactivated: portrait->SetActive(false); break;
      case Change::Destroyed: engine::Object::DestroyImmediate(portrait); break;
    }
    EXPECT_EQ(AddMember(sim_names::kCharacterName1).get_SceneRoot(), row.bound ? portrait : nullptr);
    // A record loaded from a save binds the same way.
    engine::BinaryWriter writer;
    // Load binds the record on its own, without being added to the registry, so a separate object
    // is enough to test that path.
    registry().FindByName(sim_names::kCharacterName1, false)->Save(writer);
    CharacterStats loaded;
    engine::BinaryReader reader(writer.data());
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(loaded.get_SceneRoot(), row.bound ? portrait : nullptr);
    // The next row adds the same name again, and a record left here would keep the binding of this
    // row.
    ASSERT_TRUE(registry().RemoveCharacter(sim_names::kCharacterName1, false));
    // The destroyed portrait must not be destroyed twice. The others have to go, since the next
    // row creates an object of the same name.
    if (row.change != Change::Destroyed) engine::Object::DestroyImmediate(portrait);
  }

  const std::u16string_view outsider = sim_names::kOutsiderNames[0];
  // An object with the right name does exist, so a null root shows that no search took place.
  engine::GameObject::Create(objectNameOf(outsider));
  EXPECT_EQ(AddOutsider(outsider).get_SceneRoot(), nullptr) << "the scene handed in no portrait for an outsider";
}

TEST_F(CharacterRegistryTest, SaveBlockSizeAndExactRoundTrip) {
  AddFamily();
  for (std::u16string_view name : sim_names::kOutsiderNames) AddOutsider(name);
  // Gives some records values that differ from the others, so the comparison below has more than
  // defaults to carry.
  Get(sim_names::kCharacterName2).set_StatC(33);
  Get(sim_names::kCharacterName4).Kill(7);
  registry().set_DayOneRule(false);
  engine::BinaryWriter writer;
  registry().Save(writer);
  // Counts values, not bytes: 2 + 7 x 46 + 2 = 326, where the seven records are the family and the
  // outsiders together.
  EXPECT_EQ(CountValues(writer.data()), 326) << "2 counts + 7 x 46 + 2 rules";

  CharacterRegistry loaded;
  engine::BinaryReader reader(writer.data());
  ASSERT_TRUE(loaded.Load(reader));
  // Load must consume exactly what Save wrote, or whatever follows in a larger save would be read
  // from the wrong place.
  EXPECT_TRUE(reader.AtEnd());
  engine::BinaryWriter again;
  loaded.Save(again);
  // Comparing the bytes of a second save covers the saved fields without a getter for each.
  EXPECT_EQ(again.data(), writer.data());
  ASSERT_EQ(loaded.get_Loaded().size(), 7u);
  EXPECT_EQ(loaded.get_Loaded().front()->get_Name(), sim_names::kCharacterName1) << "main list first";
  EXPECT_FALSE(loaded.get_DayOneRule());
}

TEST_F(CharacterRegistryTest, ABlockThatDoesNotFitLeavesTheRegistryAlone) {
  AddFamily();
  engine::BinaryWriter writer;
  registry().Save(writer);
  const std::vector<std::uint8_t>& data = writer.data();

  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Row> rows;
  // Twelve bytes reach back past the two of the rules and into the last family record.
  rows.push_back({"cut in the last record", {data.begin(), data.end() - 12}});
  rows.push_back({"cut before the rules", {data.begin(), data.end() - 2}});
  engine::BinaryWriter huge;
  // Claims 1,073,741,824 records with no data behind the count, which Load has to refuse.
  huge.WriteInt32(1 << 30);
  rows.push_back({"absurd count", huge.data()});
  engine::BinaryWriter negative;
  negative.WriteInt32(-1);
  rows.push_back({"negative count", negative.data()});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterRegistry target;
    // One record is there beforehand, so a failed load that cleared the lists or left part of its
    // records behind would change the sizes.
    target.AddCharacter(u"existing", true, false);
    engine::BinaryReader reader(row.bytes);
    EXPECT_FALSE(target.Load(reader));
    EXPECT_EQ(target.GetList(false).size(), 1u);
    EXPECT_EQ(target.get_Loaded().size(), 1u);
  }
}

TEST_F(CharacterRegistryTest, CarriedOverRecordsCopyOntoTheMember) {
  AddFamily();
  CharacterStats record(sim_names::kCharacterName2, true, true, true);
  record.set_StatA(42);
  // The values are copied before the record's death is cleared, which is why the member ends up
  // dead and the record does not. Callers must expect their argument to change.
  EXPECT_TRUE(registry().ApplyCarriedOver(record, true));
  EXPECT_EQ(Get(sim_names::kCharacterName2).get_StatA(), 42);
  EXPECT_TRUE(Get(sim_names::kCharacterName2).get_IsDead()) << "the member takes the record's values";
  EXPECT_FALSE(record.get_IsDead()) << "the given record has its death cleared";
  // With no member of that name there is nothing to copy onto, and the call reports false.
  CharacterStats stranger(u"nobody", false, true, true);
  EXPECT_FALSE(registry().ApplyCarriedOver(stranger, true));
}

}  // namespace
}  // namespace shelter_test
