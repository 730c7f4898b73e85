/*
 * Checks what a tap on a character's portrait does to the event manager's chosen member, the
 * character panel and the journal's item slots, and when the tap is refused. The fixture starts a
 * family day, wires a panel with two slots into the journal, and binds the slots and the portrait
 * to the same character. Polling is off, so a toggle's cached state changes only through the
 * test's own calls. One step then lets the new components start before the tests tap. The last
 * test covers a toggle that has no character and drives the selection flag instead.
 */
#include "screens/journal/character_panel_toggle.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../simulation/session_fixture.h"
#include "screens/journal/journal_view.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/item_slot.h"
#include "ui/controls/df_sprite.h"

namespace session_test {
namespace {

// The portrait, with the selected state settable as the base's poll would cache it.
class PortraitToggle : public CharacterPanelToggle {
 public:
  // The portrait's Toggle reads this state without flipping it, so a test of deselecting has to
  // set it first.
  void MarkSelected() { state_ = true; }
};

// Ted's portrait on the journal, the journal's two item slots and its character panel.
class CharacterToggleTest : public SessionFixture {
 protected:
  void SetUp() override {
    // The session and its day must exist first, since the journal is taken from the session's
    // presenter.
    SessionFixture::SetUp();
    StartFamilyDay();
    JournalView& journal = *session->get_Presenter();
    panel = engine::GameObject::Create("characters")->AddComponent<dfSprite>();
    auto* slotsBox = panel->AddControl<dfSprite>();
    slotsBox->gameObject()->set_name(engine::ToUtf8(JournalView::kCharacterSlotsName));
    journal.characterPanel = panel;
    for (int i = 0; i < 2; ++i) {
      auto* holder = slotsBox->AddControl<dfSprite>();
      auto* slot = holder->gameObject()->AddComponent<ItemSlot>();
      slot->set_BoundName(sim_names::kCharacterName1);
      journal.characterSlots.emplace_back(slot);
      slots.push_back(slot);
    }
    auto* portrait = engine::GameObject::Create("portrait");
    portrait->AddComponent<dfSprite>();
    toggle = portrait->AddComponent<PortraitToggle>();
    toggle->set_BoundName(sim_names::kCharacterName1);
    toggle->set_PollEnabled(false);
    Step();
    ted = Member(sim_names::kCharacterName1);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // unchecked.
    ASSERT_NE(ted, nullptr);
  }

  dfSprite* panel = nullptr;
  std::vector<ItemSlot*> slots;
  PortraitToggle* toggle = nullptr;
  CharacterStats* ted = nullptr;
};

TEST_F(CharacterToggleTest, SelectingOpensThePanelAndDeselectingClearsTheChoice) {
  EventManager& events = session->get_Events();
  // A low character without an event cannot be selected, so the flag is cleared to let the tap
  // through.
  ted->set_IsLowB(false);
  ASSERT_TRUE(toggle->Toggle());
  EXPECT_EQ(events.get_ChosenMember(), ted);
  EXPECT_TRUE(panel->get_IsVisible());
  EXPECT_FLOAT_EQ(toggle->get_Control()->get_Opacity(), CharacterBoundBehaviour::kActiveOpacity);
  EXPECT_EQ(slots[0]->get_Mode(), 0);  // only the first slot takes the main look
  // 7 is a marker: still finding it after another selection shows that opening the panel leaves
  // the second slot's mode alone.
  slots[1]->set_Mode(7);
  ASSERT_TRUE(toggle->Toggle());  // the cached state is the base's; still unselected
  EXPECT_EQ(slots[1]->get_Mode(), 7);

  toggle->MarkSelected();
  // The note and the item give the deselection something to clear.
  ted->get_Notes().push_back(u"a note");
  slots[0]->set_ItemName(u"radio");
  EXPECT_FALSE(toggle->Toggle());
  EXPECT_EQ(events.get_ChosenMember(), nullptr);
  EXPECT_TRUE(ted->get_Notes().empty());  // notes cleared before the choice goes
  for (ItemSlot* slot : slots) {
    EXPECT_TRUE(slot->get_ItemName().empty());
    // Both slots go to mode 1, including the one that held the marker.
    EXPECT_EQ(slot->get_Mode(), 1);
  }
  // Allows a difference of one 8-bit colour step.
  EXPECT_NEAR(toggle->get_Control()->get_Opacity(), CharacterBoundBehaviour::kInactiveOpacity, 1.0f / 255);
}

TEST_F(CharacterToggleTest, APortraitOfAnOutOrWeakCharacterIgnoresTaps) {
  // Owns the event for the whole test; the rows hold plain pointers to it.
  auto repeating = std::make_shared<EventAsset>();
  repeating->set_RepeatDays(3);
  struct Row {
    const char* name;
    bool lowB;
    EventAsset* event;
    bool dead;
    bool selectable;
  };
  const Row rows[] = {
      {"well and no event", false, nullptr, false, true},
      {"low with no event", true, nullptr, false, false},
      {"low with a repeating event", true, repeating.get(), false, true},
      {"dead", false, nullptr, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->get_Events().SetCurrentEvent(row.event);
    // Drops the previous row's choice, so a refused tap must leave null here.
    session->get_Events().set_ChosenMember(nullptr);
    ted->set_IsLowB(row.lowB);
    if (row.dead) ted->Kill(1);
    EXPECT_EQ(toggle->IsCharacterOut(), !row.selectable);
    EXPECT_EQ(toggle->Toggle(), row.selectable);
    EXPECT_EQ(session->get_Events().get_ChosenMember(), row.selectable ? ted : nullptr);
  }
  session->get_Events().SetCurrentEvent(nullptr);
}

TEST_F(CharacterToggleTest, TheSelectToggleAlternatesTheSelectionFlag) {
  auto* object = engine::GameObject::Create("select");
  object->AddComponent<dfSprite>();
  // Flips its own state on each tap, unlike the portrait, so the results alternate without
  // MarkSelected.
  auto* select = object->AddComponent<CharacterSelectToggle>();
  select->set_PollEnabled(false);
  Step();
  ASSERT_NE(select->gameObject(), nullptr);  // kept without a character
  EventManager& events = session->get_Events();
  EXPECT_TRUE(select->Toggle());
  EXPECT_TRUE(events.get_SelectionFlag());
  EXPECT_FLOAT_EQ(select->get_Control()->get_Opacity(), CharacterBoundBehaviour::kActiveOpacity);
  EXPECT_FALSE(select->Toggle());
  EXPECT_FALSE(events.get_SelectionFlag());
  EXPECT_TRUE(select->Toggle());
  EXPECT_TRUE(events.get_SelectionFlag());
}

}  // namespace
}  // namespace session_test
