/*
 * Checks a drop-down's selection, the popup list it opens and the ways that popup closes. The
 * fixture logs selection, open and close events as strings in one list, so tests can compare their
 * order across the three events. A popup exists from OpenPopup until it is closed, and get_Popup()
 * is null otherwise. Many cases therefore open, inspect and close again, while those about
 * destruction or pointer input also run scene frames.
 */
#include "ui/controls/controls/df_dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

std::vector<std::u16string> Entries(int count) {
  std::vector<std::u16string> entries;
  // Builds the number from a single character, which holds for up to ten entries, 0 to 9.
  for (int i = 0; i < count; ++i) entries.push_back(u"entry " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  return entries;
}

class dfDropdownTest : public testing::Test {
 protected:
  // Atlas, font and entries are set before the listeners are attached, so the setup leaves no
  // events in the log.
  dfDropdown* Dropdown(int count, float y = 10) {
    dfDropdown* dropdown = scene.Add<dfDropdown>(10, y, 120, 24, nullptr, "choice");
    dropdown->set_Atlas(fonts.atlas);
    dropdown->set_Font(fonts.bitmap);
    dropdown->set_Items(Entries(count));
    dropdown->SelectedIndexChanged.AddListener(
        [this](dfControl*, int index) { events.push_back("selected " + std::to_string(index)); });
    dropdown->DropdownOpen.AddListener([this](dfDropdown*, dfListbox*, bool&) { events.push_back("open"); });
    dropdown->DropdownClose.AddListener([this](dfDropdown*, dfListbox*, bool& overridden) {
      events.push_back("close");
      // The last argument goes back to the drop-down: true means the handler has taken the popup
      // over, so it must not be destroyed.
      overridden = keepPopup;
    });
    return dropdown;
  }
  void Key(dfControl* control, KeyCode key) {
    dfKeyEventArgs args(control, static_cast<int>(key), false, false, false);
    control->OnKeyDown(&args);
  }

  std::vector<std::string> events;
  bool keepPopup = false;
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

// An index outside the entries is pulled to the nearest end, with -1 for no selection. With three
// entries 10 becomes 2 and -5 becomes -1, and repeating -1 raises nothing.
TEST_F(dfDropdownTest, TheSelectionIsClampedAndSelectedValueWritesDirectly) {
  dfDropdown* dropdown = Dropdown(3);
  dropdown->set_SelectedIndex(10);
  EXPECT_EQ(dropdown->get_SelectedIndex(), 2);
  dropdown->set_SelectedIndex(-5);
  EXPECT_EQ(dropdown->get_SelectedIndex(), -1);
  dropdown->set_SelectedIndex(-1);
  EXPECT_EQ(events, (std::vector<std::string>{"selected 2", "selected -1"}));
  dropdown->set_SelectedValue(u"entry 1");
  EXPECT_EQ(dropdown->get_SelectedIndex(), 1);
  dropdown->set_SelectedValue(u"nothing");
  EXPECT_EQ(dropdown->get_SelectedIndex(), -1);
  // Assigning by value moved the index twice without raising an event, so the log still has its
  // two entries.
  EXPECT_EQ(events.size(), 2u);
  // Reading the value needs a selection; with the index at -1 it throws.
  EXPECT_THROW(dropdown->get_SelectedValue(), std::out_of_range);
}

TEST_F(dfDropdownTest, ReplacingTheEntriesKeepsTheSelectionInRange) {
  dfDropdown* dropdown = Dropdown(6);
  dropdown->set_SelectedIndex(5);
  events.clear();
  // Index 5 no longer exists among three entries, so it drops to 2 and is reported. The longer
  // list set afterwards contains index 2 and leaves it alone.
  dropdown->set_Items(Entries(3));
  EXPECT_EQ(dropdown->get_SelectedIndex(), 2);
  EXPECT_EQ(dropdown->get_SelectedValue(), u"entry 2");
  dropdown->set_Items(Entries(4));
  EXPECT_EQ(dropdown->get_SelectedIndex(), 2);
  EXPECT_EQ(events, std::vector<std::string>{"selected 2"});
}

TEST_F(dfDropdownTest, ThePopupIsAtMostMaxListHeightAndGetsTheScrollbarWhenItIsFull) {
  dfScrollbar* bar = scene.Add<dfScrollbar>(300, 10, 12, 100, nullptr, "bar template");
  bar->set_Orientation(dfControlOrientation::Vertical);
  const struct {
    int count;
    bool withTemplate;
    float height;
    float width;
    bool scrollbar;
  } rows[] = {
      {10, true, 200, 108, true},
      {10, false, 200, 120, false},
      {4, true, 100, 120, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    dfDropdown* dropdown = Dropdown(row.count);
    if (row.withTemplate) dropdown->set_ListScrollbar(bar);
    dropdown->OpenPopup();
    dfListbox* popup = dropdown->get_Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->get_Height(), row.height);
    EXPECT_FLOAT_EQ(popup->get_Width(), row.width);
    ASSERT_EQ(popup->get_Scrollbar() != nullptr, row.scrollbar);
    if (row.scrollbar) {
      // The popup gets a copy of the template, parented to itself and stretched to its height; the
      // template stays a separate control.
      EXPECT_NE(popup->get_Scrollbar(), bar);
      EXPECT_EQ(popup->get_Scrollbar()->get_Parent(), popup);
      EXPECT_FLOAT_EQ(popup->get_Scrollbar()->get_Height(), row.height);
    }
    dropdown->ClosePopup();
  }
}

TEST_F(dfDropdownTest, ThePopupOpensBelowOrAbove) {
  const struct {
    const char* name;
    dfDropdown::PopupListPosition position;
    float y;
    bool above;
  } rows[] = {
      {"below", dfDropdown::PopupListPosition::Below, 10, false},
      {"above", dfDropdown::PopupListPosition::Above, 200, true},
      {"automatic with room below", dfDropdown::PopupListPosition::Automatic, 10, false},
      {"automatic at the bottom", dfDropdown::PopupListPosition::Automatic, 200, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfDropdown* dropdown = Dropdown(4, row.y);
    dropdown->set_ListPosition(row.position);
    dropdown->OpenPopup();
    const float popupTop = dropdown->get_Popup()->get_RelativePosition().y;
    // Four entries make the popup 100 high. Below means the control's top plus its height, 10 + 24
    // = 34; above means 200 - 100 = 100. Automatic turns upwards at 200 because the list would
    // otherwise reach down to 324.
    EXPECT_NEAR(popupTop, row.above ? row.y - 100 : row.y + 24, 0.01f);
    dropdown->ClosePopup();
  }
}

TEST_F(dfDropdownTest, OpeningWithNoSelectionSelectsTheFirstEntryBeforeTheOpenEvent) {
  dfDropdown* dropdown = Dropdown(3);
  dropdown->OpenPopup();
  // The selection is made first, so an open handler already finds a valid index.
  EXPECT_EQ(events, (std::vector<std::string>{"selected 0", "open"}));
  EXPECT_TRUE(dropdown->get_Popup()->get_HasFocus());
  dropdown->OpenPopup();  // already open: nothing
  EXPECT_EQ(events.size(), 2u);
  // Without entries there is nothing to show, so no open event is raised.
  Dropdown(0)->OpenPopup();
  EXPECT_EQ(events.size(), 2u);
}

// Closing by key or by a click returns the focus to the drop-down. A new highlight sprite also
// closes the popup, while a new hover sprite leaves it open.
TEST_F(dfDropdownTest, EscapeReturnAClickOnAnEntryAndPropertyChangesClose) {
  enum Action { Escape, Return, ClickEntry, ChangeHighlight, ChangeHover };
  const struct {
    const char* name;
    Action action;
    bool closed;
    bool focusBack;
  } rows[] = {
      {"escape", Escape, true, true},
      {"return", Return, true, true},
      {"a click on an entry", ClickEntry, true, true},
      {"another highlight sprite", ChangeHighlight, true, false},
      {"another hover sprite", ChangeHover, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfDropdown* dropdown = Dropdown(4);
    dropdown->OpenPopup();
    dfListbox* popup = dropdown->get_Popup();
    events.clear();
    switch (row.action) {
      case Escape: Key(popup, KeyCode::Escape); break;
      case Return: Key(popup, KeyCode::Return); break;
      case ClickEntry:
        // A real click selects and then reports the item, so both steps are played here. The
        // drop-down must take over the selection before it closes.
        popup->set_SelectedIndex(2);
        popup->ItemClicked.Invoke(popup, 2);
        break;
      case ChangeHighlight: dropdown->set_ItemHighlight("other"); break;
      case ChangeHover: dropdown->set_ItemHover("other"); break;
    }
    EXPECT_EQ(dropdown->get_Popup() == nullptr, row.closed);
    if (row.focusBack) {
      EXPECT_TRUE(dropdown->get_HasFocus());
    }
    if (row.action == ClickEntry) {
      EXPECT_EQ(events, (std::vector<std::string>{"selected 2", "close"}));
    }
    // Just the hover row still has an open popup at this point; it must not stay around for the
    // next row.
    dropdown->ClosePopup();
  }
}

TEST_F(dfDropdownTest, ACloseHandlerThatTakesThePopupKeepsItAlive) {
  dfDropdown* dropdown = Dropdown(4);
  dropdown->OpenPopup();
  // The reference tests false once its object is destroyed, which tells a popup that was let go
  // from one that is gone.
  engine::Ref<dfListbox> popup(dropdown->get_Popup());
  keepPopup = true;
  dropdown->ClosePopup();
  // Destruction may wait for the frame, so the reference is read after it. The drop-down has
  // forgotten the popup in either case.
  scene.Frame();
  EXPECT_EQ(dropdown->get_Popup(), nullptr);
  EXPECT_TRUE(popup);
  keepPopup = false;
  dropdown->OpenPopup();
  engine::Ref<dfListbox> second(dropdown->get_Popup());
  dropdown->ClosePopup();
  scene.Frame();
  EXPECT_FALSE(second);
}

TEST_F(dfDropdownTest, APressOutsideClosesThePopupInTheSameFrame) {
  dfDropdown* dropdown = Dropdown(4);
  scene.Frame();
  dropdown->OpenPopup();
  scene.Frame();
  ASSERT_NE(dropdown->get_Popup(), nullptr);
  // Well away from the control and its list, which both end at x = 130. The single frame that
  // delivers the press also has to close the popup.
  scene.input->SetMousePosition(scene.ScreenOf(390, 290));
  scene.input->PressMouseButton(0);
  scene.Frame();
  EXPECT_EQ(dropdown->get_Popup(), nullptr);
}

TEST_F(dfDropdownTest, ThePopupJoinsTheModalStackOnlyWhileAModalControlIsUp) {
  dfDropdown* dropdown = Dropdown(4);
  dropdown->OpenPopup();
  EXPECT_EQ(dfGUIManager::ModalStackCount(), 0);
  dropdown->ClosePopup();
  EXPECT_EQ(dfGUIManager::ModalStackCount(), 0);

  dfControl* dialog = scene.Add<uitest::QuadControl>(0, 0, 300, 200);
  // With a modal dialog up, input is reserved for the top of the stack, so the popup has to be
  // pushed above it to be usable. Closing removes the popup's entry and makes the dialog modal
  // again.
  dfGUIManager::PushModal(dialog);
  dropdown->OpenPopup();
  EXPECT_EQ(dfGUIManager::ModalStackCount(), 2);
  EXPECT_EQ(dfGUIManager::GetModalControl(), dropdown->get_Popup());
  dropdown->ClosePopup();
  EXPECT_EQ(dfGUIManager::ModalStackCount(), 1);
  EXPECT_EQ(dfGUIManager::GetModalControl(), dialog);
  // The modal stack is static and outlives the scene's controls, so the dialog is taken off before
  // the test ends.
  dfGUIManager::PopModal();
}

// Both ends hold: up at 0 stays at 0 and down at 3 stays at 3. A positive wheel delta moves
// towards the start, and 1.4 counts as one entry, 3 - 1 = 2. From no selection one turn down gives
// -1 + 1 = 0.
TEST_F(dfDropdownTest, KeysAndTheWheelMoveTheSelectionWithinTheEntries) {
  const struct {
    const char* name;
    int from;
    KeyCode key;
    float wheel;
    int expected;
  } rows[] = {
      {"up at the top", 0, KeyCode::UpArrow, 0, 0},
      {"down at the end", 3, KeyCode::DownArrow, 0, 3},
      {"end", 0, KeyCode::End, 0, 3},
      {"home", 2, KeyCode::Home, 0, 0},
      {"a wheel turn with no selection", -1, KeyCode::None, -1.0f, 0},
      {"wheel up", 3, KeyCode::None, 1.4f, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfDropdown* dropdown = Dropdown(4);
    dropdown->set_SelectedIndex(row.from);
    // The key None marks the rows that turn the wheel instead.
    if (row.key != KeyCode::None) {
      Key(dropdown, row.key);
    } else {
      dfMouseEventArgs wheel(dropdown);
      wheel.WheelDelta = row.wheel;
      dropdown->OnMouseWheel(&wheel);
    }
    EXPECT_EQ(dropdown->get_SelectedIndex(), row.expected);
  }
}

TEST_F(dfDropdownTest, DrawsTheSelectedEntry) {
  dfDropdown* dropdown = Dropdown(3);
  dfList<dfRenderData*>* buffers = dropdown->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  // Caption vertices are in the second buffer, which is there but empty while nothing is selected.
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 0);
  dropdown->set_SelectedIndex(1);
  buffers = dropdown->RenderMultiple();
  EXPECT_EQ((*buffers)[1]->Vertices.Count(), 6 * 4);  // "entry 1" less its space
}

}  // namespace
