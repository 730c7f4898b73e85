// The shelter's screen as the player sees it: the day's first page drawn by the software
// renderer at every window shape the game meets, with the journal text, the portraits and
// the status bars where the layout puts them: the 1920 x 1080 design frame across the
// whole width in the middle of a taller screen (4:3, 5:4), or its whole height in the
// middle of a wider one (21:9).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/image.h"
#include "engine/text/utf16.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/screen.h"
#include "framework/resolution_manager.h"
#include "screens/journal/character_panel_toggle.h"
#include "screens/journal/journal_book_view.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "shown_keys.h"
#include "tests/support/scripted_input.h"
#include "simulation/event_asset.h"
#include "simulation/event_item_choice.h"
#include "simulation/ration_buttons.h"
#include "ui/controls/df_sprite.h"
#include "world/character/item_data.h"
#include "simulation/shelter_scene_journal.h"
#include "simulation/simulation_names.h"
#include "ui/core/df_control.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace session_test {
namespace {

// The screen rectangle of the control on the object `name` (empty when there is none).
engine::Rect ScreenRectOf(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
  return control != nullptr ? control->GetScreenRect() : engine::Rect();
}

// With SHELTER_SCREEN_SHOTS set: lets the screen settle, then keeps it as `name`.png in
// that folder.
void KeepScreen(const std::string& name, const std::function<void()>& settle) {
  const char* folder = std::getenv("SHELTER_SCREEN_SHOTS");
  if (folder == nullptr) return;
  settle();
  engine::Image image;
  engine::SoftwareRenderer().RenderFrame(image);
  engine::PngWriter::Write(std::string(folder) + "/" + name + ".png", image);
}

class ShelterScreenTest : public SessionFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The window of the test's shape, in English.
  void UseWindow(int width, int height) {
    engine::Screen::SetResolution(width, height);
    // The game's resolution manager fits itself to the window as each scene loads.
    auto* resolution = engine::Object::FindObjectOfType<ResolutionManager>();
    ASSERT_NE(resolution, nullptr);
    resolution->FitCamera();
    UseEnglish();
  }
};

TEST_P(ShelterScreenTest, TheFirstDayShowsItsTextPortraitsAndBars) {
  const auto [width, height] = GetParam();
  UseWindow(width, height);
  StartFamilyDay();
  RunFor(1.0f);
  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* folder = std::getenv("SHELTER_SCREEN_SHOTS")) {
    engine::PngWriter::Write(std::string(folder) + "/shelter_" + std::to_string(width) + ".png", image);
  }
  JournalView& journal = *session->get_Presenter();
  ASSERT_FALSE(journal.pageLabels.empty());
  EXPECT_FALSE(journal.pageLabels[0]->get_Text().empty());

  // The design frame is as large as the screen lets it be whole, in the screen's middle:
  // across the width of a narrower screen, the height of a wider one.
  const engine::Rect stage = ScreenRectOf("Stage");
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float scale = std::min(w / 1920.0f, h / 1080.0f);
  EXPECT_NEAR(stage.width, 1920.0f * scale, 1.0f);
  EXPECT_NEAR(stage.height, 1080.0f * scale, 1.0f);
  EXPECT_NEAR(stage.x, (w - stage.width) / 2.0f, 1.0f);
  EXPECT_NEAR(stage.y, (h - stage.height) / 2.0f, 1.0f);
  // The room fills the screen at every shape.
  const engine::Rect room = ScreenRectOf("Background");
  EXPECT_NEAR(room.x, 0.0f, 1.0f);
  EXPECT_NEAR(room.y, 0.0f, 1.0f);
  EXPECT_NEAR(room.width, w, 1.0f);
  EXPECT_NEAR(room.height, h, 1.0f);
  // An item's icon stands where it was asked for in screen pixels (bottom-left origin),
  // over the whole width of the screen.
  const float pointX = 0.75f * w;
  const float pointY = 0.5f * h;
  session->get_Presenter()->ShowItemIconAt(true, u"item_radio", u"Radio", pointX, pointY);
  const engine::Rect icon = ScreenRectOf("ItemIcon");
  EXPECT_NEAR(icon.x, pointX, 2.0f);
  EXPECT_LE(icon.y + icon.height, h - pointY + 1.0f) << "the icon stands above the point";
  EXPECT_GE(icon.y + icon.height, h - pointY - 100.0f * scale);
  session->get_Presenter()->ShowItemIconAt(false, u"item_radio", u"Radio", pointX, pointY);
  // Everything the player reads or taps lies wholly on the screen, and no two of them
  // cover each other (the event cards and the hint's two forms take turns in one place).
  const char* needed[] = {"Cover",       "Family",     "Status",          "EventCard4", "ChoiceOne",
                          "ChoiceTwo",   "Continue",   "CharacterPanel",  "Shelf",      "PauseButton",
                          "SidePanel",   "Hint",       "HintText"};
  std::vector<std::pair<const char*, engine::Rect>> placed;
  for (const char* name : needed) {
    SCOPED_TRACE(name);
    const engine::Rect r = ScreenRectOf(name);
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GE(r.x, -1.0f);
    EXPECT_GE(r.y, -1.0f);
    EXPECT_LE(r.x + r.width, w + 1.0f);
    EXPECT_LE(r.y + r.height, h + 1.0f);
    placed.emplace_back(name, r);
  }
  const auto sameSpot = [](std::string_view a, std::string_view b) {
    return (a == "Hint" && b == "HintText") || (a == "HintText" && b == "Hint");
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const auto& [a, ra] = placed[i];
      const auto& [b, rb] = placed[j];
      if (sameSpot(a, b)) continue;
      const float across = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
      const float down = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
      EXPECT_FALSE(across > 0.5f && down > 0.5f) << a << " overlaps " << b;
    }
  }
  // The day's status reads at the foot of the book's left page, in the pages' size.
  const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.width > 0.0f && inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.width <= outer.x + outer.width + 1.0f && inner.y + inner.height <= outer.y + outer.height + 1.0f;
  };
  ASSERT_NE(journal.eventTitleLabel.get(), nullptr);
  EXPECT_FALSE(journal.eventTitleLabel->get_Text().empty());
  EXPECT_TRUE(inside(ScreenRectOf("EventTitle"), ScreenRectOf("LeftPage")));
  EXPECT_GE(static_cast<float>(journal.eventTitleLabel->get_FontSize()) * stage.width / 1920.0f, 13.0f)
      << "the status's letters in screen pixels";
  // The side panel's tab says what it opens: its ribbon and its word lie on it.
  for (const char* part : {"Ribbon", "ReadLabel"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(inside(ScreenRectOf(part), ScreenRectOf("SidePanel")));
  }
  engine::GameObject* read = engine::GameObject::Find("ReadLabel");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetComponent<dfLabel>()->get_Text(), u"Read");
  // The book keeps its 4:3 pan bound (it always springs back) only on a 4:3 window.
  const auto* book = engine::Object::FindObjectOfType<JournalBookView>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->heightFactor, ResolutionManager::IsAspect4x3(w / h) ? -200.0f : 1.0f);
  engine::Screen::SetResolution(1024, 768);
}

// Days played as a player plays them, with the mouse: a quick sideways drag across the
// book turns its pages, a click answers the day's question, and a turn past the last
// page starts the next day, which puts the book away and brings it back. On every day
// the book comes back whole where the first day showed it, at every window shape (a 4:3
// window's book springs back from where the put-away left it).
TEST_P(ShelterScreenTest, TheBookComesBackWholeOnEveryDayTurnedByHand) {
  const auto [width, height] = GetParam();
  UseWindow(width, height);
  NewRun(FamilyKit(20, 20));
  ASSERT_NE(StartShelter(), nullptr);
  test_support::ScriptedInput input{player};
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Screen rectangles run down from the top; the mouse counts up from the bottom.
  auto mouseAt = [&](float x, float yDown) { input->SetMousePosition(engine::Vector2(x, h - yDown)); };
  auto flickLeft = [&] {
    const engine::Rect book = ScreenRectOf("Cover");
    const float x = book.x + book.width * 0.7f;
    const float y = book.y + book.height * 0.5f;
    mouseAt(x, y);
    Step();
    input->PressMouseButton(0);
    Step();
    for (int i = 1; i <= 3; ++i) {
      mouseAt(x - 0.1f * w * static_cast<float>(i), y);
      Step();
    }
    input->ReleaseMouseButton(0);
    Step();
  };
  auto click = [&](const char* name) {
    const engine::Rect r = ScreenRectOf(name);
    mouseAt(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    Step();
    input->PressMouseButton(0);
    Step();
    input->ReleaseMouseButton(0);
    Step();
  };
  // Turns on by hand until the state changes from `from`; false when no turn took.
  auto turnFrom = [&](int from) {
    for (int tries = 0; tries < 40; ++tries) {
      JournalView& journal = *session->get_Presenter();
      if (!RunUntil([&] {
            return session->get_TurnsEnabled() && session->get_TurnGateOpen() && journal.get_KeepPage();
          })) {
        return false;
      }
      // The side panel's tab closes the panel over the journal.
      if (journal.get_IsRunning()) {
        click("SidePanel");
        if (!RunUntil([&] { return !journal.get_IsRunning() && !journal.get_Busy() && session->get_TurnGateOpen(); })) {
          return false;
        }
      }
      const int page = session->get_Presenter()->get_CurrentPage();
      flickLeft();
      // The night starts 1.5 s after the final page's turn.
      if (RunUntil([&] { return session->get_State() != from || session->get_Presenter()->get_CurrentPage() != page; },
                   2.0f)) {
        return true;
      }
    }
    return false;
  };
  engine::Rect firstDay{};
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    ASSERT_TRUE(RunToDayReady());
    ASSERT_FALSE(session->get_GameEnded());
    ASSERT_TRUE(turnFrom(SessionManager::kDayReady)) << "the day's title page did not turn";
    // Long enough for a spring from half a screen away to settle.
    RunFor(6.0f);
    const engine::Rect book = ScreenRectOf("Cover");
    if (const char* folder = std::getenv("SHELTER_SCREEN_SHOTS")) {
      engine::Image image;
      engine::SoftwareRenderer().RenderFrame(image);
      engine::PngWriter::Write(std::string(folder) + "/shelter_" + std::to_string(width) + "_day" +
                                   std::to_string(day) + ".png",
                               image);
    }
    EXPECT_GE(book.y, -1.0f) << "the book stands above the screen";
    EXPECT_LE(book.y + book.height, h + 1.0f) << "the book stands below the screen";
    EXPECT_GE(book.x, -1.0f);
    EXPECT_LE(book.x + book.width, w + 1.0f);
    if (day == 1) {
      firstDay = book;
    } else {
      EXPECT_NEAR(book.x, firstDay.x, 2.0f);
      EXPECT_NEAR(book.y, firstDay.y, 2.0f);
      EXPECT_NEAR(book.width, firstDay.width, 2.0f);
    }
    for (int guard = 0; guard < 40 && session->get_State() != SessionManager::kFinalPage; ++guard) {
      ASSERT_TRUE(turnFrom(session->get_State())) << "a page did not turn in state " << session->get_State();
    }
    ASSERT_EQ(session->get_State(), SessionManager::kFinalPage);
    if (!session->CanEndDay()) click("ChoiceOne");
    ASSERT_TRUE(session->CanEndDay()) << "the day's question took no answer";
    ASSERT_TRUE(turnFrom(SessionManager::kFinalPage)) << "the final page did not turn";
  }
  engine::Screen::SetResolution(1024, 768);
}

// 4:3, 5:4, 16:9 small and large, and a 21:9 screen wider than the design frame.
INSTANTIATE_TEST_SUITE_P(Sizes, ShelterScreenTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1280, 720},
                                           std::pair{1920, 1080}, std::pair{2560, 1080}));

// A game that ends as it starts (nobody made it to the shelter) writes only its closing
// page: the captions and titles the days would fill stay empty instead of showing the
// toolkit's sample texts.
TEST_F(SessionFixture, AGameEndedAtItsStartShowsNoSampleTexts) {
  UseEnglish();
  NewRun({});
  profile->set_PlayerInShelter(false);
  ASSERT_NE(StartShelter(), nullptr);
  RunFor(6.0f);
  ASSERT_TRUE(session->get_GameEnded());
  for (const dfRichTextLabel* label : engine::Object::FindObjectsOfType<dfRichTextLabel>(true)) {
    EXPECT_NE(label->get_Text(), dfRichTextLabel::kDefaultText) << label->gameObject()->name();
  }
  for (const dfLabel* label : engine::Object::FindObjectsOfType<dfLabel>(true)) {
    EXPECT_NE(label->get_Text(), dfLabel::kDefaultText) << label->gameObject()->name();
  }
}

// Only a member who is in the shelter has rations to give: the slots of those who never
// came offer nothing, and a game that ends before its first day (nobody reached the
// shelter) shows no slot beside its closing page.
TEST_F(SessionFixture, TheScreenOffersRationsOnlyToMembersInTheShelter) {
  const std::u16string_view ted = sim_names::kCharacterName1;
  const struct {
    const char* name;
    std::vector<std::u16string> kit;
    bool playerInShelter;
    std::vector<std::u16string_view> shown;
  } rows[] = {
      {"nobody came", {}, false, {}},
      {"Ted alone", {u"soup", u"water"}, true, {ted}},
      {"Ted with two", FamilyKit(), true, {ted, sim_names::kCharacterName2, sim_names::kCharacterName3}},
  };
  UseEnglish();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun(row.kit);
    profile->set_PlayerInShelter(row.playerInShelter);
    ASSERT_NE(StartShelter(), nullptr);
    if (row.shown.empty()) {
      RunFor(6.0f);
      ASSERT_TRUE(session->get_GameEnded());
    } else {
      ASSERT_TRUE(RunToDayReady());
    }
    int slots = 0;
    for (const RationButtons* buttons : engine::Object::FindObjectsOfType<RationButtons>()) {
      SCOPED_TRACE(engine::ToUtf8(buttons->get_BoundName()));
      ++slots;
      const bool in = std::find(row.shown.begin(), row.shown.end(), buttons->get_BoundName()) != row.shown.end();
      ASSERT_NE(buttons->rationAControl.get(), nullptr);
      EXPECT_EQ(buttons->rationAControl->get_IsVisible(), in);
      EXPECT_EQ(buttons->rationBControl->get_IsVisible(), in);
      if (!in) {
        EXPECT_FALSE(buttons->itemControl->get_IsVisible());
      }
    }
    EXPECT_EQ(slots, 4);
    DropShelter();
  }
}

// A member who dies in the last night has no rations offered beside the closing page:
// no day is composed after that night to put the slot away.
TEST_F(SessionFixture, TheClosingPageOffersNoRationsToThoseWhoDiedInTheLastNight) {
  UseEnglish();
  StartFamilyDay();
  CharacterStats* ted = Member(sim_names::kCharacterName1);
  ASSERT_NE(ted, nullptr);
  ASSERT_TRUE(ted->Kill(3));
  session->EndGameNow();
  RunFor(6.0f);
  for (const RationButtons* buttons : engine::Object::FindObjectsOfType<RationButtons>()) {
    SCOPED_TRACE(engine::ToUtf8(buttons->get_BoundName()));
    const bool alive = buttons->get_BoundName() == sim_names::kCharacterName2 ||
                       buttons->get_BoundName() == sim_names::kCharacterName3;
    ASSERT_NE(buttons->rationAControl.get(), nullptr);
    EXPECT_EQ(buttons->rationAControl->get_IsVisible(), alive);
    EXPECT_EQ(buttons->rationBControl->get_IsVisible(), alive);
  }
}

// The closing page shows the end as it is: a member who died in the last night (or in
// the day the game ended) is shown gone, not as the day before left the portrait, and
// cannot be picked; the page keeps no caption of a day's event nor the day's status.
TEST_F(SessionFixture, TheClosingPageShowsTheDeadAsGoneAndNoDayOfItsOwn) {
  const struct {
    const char* name;
    bool overNight;  // else the game ends in the day, at the day's first page
  } rows[] = {
      {"Ted dies in the last night", true},
      {"Ted dies on the day the game ends", false},
  };
  UseEnglish();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    JournalView& journal = *session->get_Presenter();
    ASSERT_NE(journal.captionLabel.get(), nullptr);
    ASSERT_FALSE(journal.captionLabel->get_Text().empty()) << "the day shows no caption to begin with";
    ASSERT_FALSE(journal.eventTitleLabel->get_Text().empty()) << "the day shows no status to begin with";
    CharacterStats* ted = Member(sim_names::kCharacterName1);
    ASSERT_NE(ted, nullptr);
    if (row.overNight) {
      session->get_DayEnding().AddListener([&] {
        ted->Kill(3);
        session->get_Events().SetFinaleB(0);
      });
      ReadToFinalPage();
      EndDay();
    } else {
      ASSERT_TRUE(ted->Kill(3));
      session->EndGameNow();
    }
    // The end sequence opens the book on its closing page, then waits for the player.
    ASSERT_TRUE(RunUntil([&] { return session->get_State() == SessionManager::kBookOpening; }));
    ASSERT_TRUE(RunUntil([&] {
      return session->get_GameEnded() && session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled();
    }));
    for (std::u16string_view name : {sim_names::kCharacterName1, sim_names::kCharacterName2}) {
      SCOPED_TRACE(engine::ToUtf8(name));
      const bool dead = name == sim_names::kCharacterName1;
      engine::GameObject* object =
          engine::GameObject::Find(engine::ToUtf8(sim_names::kCharacterObjectPrefix) + engine::ToUtf8(name));
      ASSERT_NE(object, nullptr);
      dfControl* portrait = object->GetComponent<dfControl>();
      ASSERT_NE(portrait, nullptr);
      dfControl* gone = portrait->Find("Gone");
      dfControl* look = portrait->Find("Look");
      ASSERT_NE(gone, nullptr);
      ASSERT_NE(look, nullptr);
      EXPECT_EQ(gone->get_IsVisible(), dead);
      EXPECT_EQ(look->get_IsVisible(), !dead);
      auto* toggle = object->GetComponent<CharacterPanelToggle>();
      ASSERT_NE(toggle, nullptr);
      if (dead) {
        EXPECT_FALSE(toggle->Toggle()) << "the dead can be picked";
      }
    }
    KeepScreen(std::string("closing_") + (row.overNight ? "night" : "day"), [&] { RunFor(1.0f); });
    EXPECT_EQ(journal.captionLabel->get_Text(), u"") << "the caption of a day that is over";
    EXPECT_EQ(journal.eventTitleLabel->get_Text(), u"") << "the status of a day that is over";
    for (const auto& panel : journal.entryPanels) {
      EXPECT_FALSE(panel->get_IsVisible()) << "the snapshot of a day that is over: " << panel->gameObject()->name();
    }
    DropShelter();
  }
}

// Games played day by day to their end in every mode that keeps a shelter, from a kit
// that runs out (the family starves) and from a full one (help may come first): the
// closing page shows its closing text and no key, no day's caption or status, the dead
// gone and the living as they are, and rations only beside those still in the shelter.
TEST_F(SessionFixture, GamesPlayedToTheirEndCloseOnAPageOfTheirOwn) {
  const struct {
    const char* name;
    int mode;
    int supplies;
  } rows[] = {
      {"the tutorial, a thin kit", 1, 1},
      {"the grant, a thin kit", 2, 0},
      {"survival, a full kit", 4, 20},
      {"the alone challenge, a full kit", 6, 20},
  };
  UseEnglish();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun(FamilyKit(row.supplies, row.supplies), row.mode);
    ASSERT_NE(StartShelter(), nullptr);
    // The end sequence opens the book on its closing page, then waits for the player.
    bool closingOpened = false;
    session->get_Event(SessionEvent::BookOpened).AddListener([&] { closingOpened = session->get_GameEnded(); });
    for (int day = 1; day <= 60 && !session->get_GameEnded(); ++day) {
      SCOPED_TRACE(day);
      ASSERT_TRUE(RunToDayReady());
      if (session->get_GameEnded()) break;
      // Rations for everybody while they last.
      for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) slot->ToggleBoth();
      ReadToFinalPage();
      EndDay();
    }
    ASSERT_TRUE(session->get_GameEnded()) << "the game was still going after 60 days";
    ASSERT_TRUE(RunUntil([&] {
      return closingOpened && session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled();
    }));
    const JournalView& journal = *session->get_Presenter();
    std::u16string shown;
    for (const auto& label : journal.pageLabels) {
      if (label.get() != nullptr && label->get_IsVisible()) shown += label->get_Text();
    }
    EXPECT_FALSE(shown.empty()) << "the closing page is blank";
    for (const std::string& key : KeysShown(shown)) ADD_FAILURE() << "the closing page shows the key " << key;
    KeepScreen("closing_mode" + std::to_string(row.mode), [&] { RunFor(1.0f); });
    EXPECT_EQ(journal.captionLabel->get_Text(), u"");
    EXPECT_EQ(journal.eventTitleLabel->get_Text(), u"");
    for (const RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
      SCOPED_TRACE(engine::ToUtf8(slot->get_BoundName()));
      const CharacterStats* member = Member(slot->get_BoundName());
      const bool offered =
          member != nullptr && !member->get_IsDead() && !member->get_IsInactive() && !member->get_IsAway();
      EXPECT_EQ(slot->rationAControl->get_IsVisible(), offered);
      // Timmy never came (the kit has the other three), so there is no body to show.
      if (member == nullptr || member->get_IsAway() || session->get_Events().get_FinaleC() ||
          slot->get_BoundName() == sim_names::kCharacterName4) {
        continue;
      }
      // The props of a member at home: the gone look for the dead, the living look else.
      dfControl* portrait = slot->rationAControl->get_Parent()->get_Parent();
      ASSERT_NE(portrait, nullptr);
      EXPECT_EQ(portrait->Find("Gone")->get_IsVisible(), member->get_IsDead());
      EXPECT_EQ(portrait->Find("Look")->get_IsVisible(), !member->get_IsDead() && !member->get_IsInactive());
    }
    DropShelter();
  }
}

// A game that is over when the shelter opens (the run alone of "Scavenge", a run that
// ended with nobody in the shelter, the shelter loaded with no game at all) opens its
// book on the closing page at once, and shows nothing that can no longer be used: no
// supply bars and no answers to a question.
TEST_F(SessionFixture, AShelterOpenedOnAnEndedGameShowsItsClosingPageAndNothingToUse) {
  const struct {
    const char* name;
    int mode;  // 0: no game chosen at all
    std::vector<std::u16string> kit;
    bool playerInShelter;
  } rows[] = {
      {"the run alone, back in the shelter", 3, {u"radio", u"axe"}, true},
      {"the run alone, nobody back", 3, {}, false},
      {"from the house, nobody back", 7, {}, false},
      {"shelter start, nobody back", 2, {std::u16string(sim_names::kCharacterName4)}, false},
      {"no game", 0, {}, false},
  };
  UseEnglish();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.mode == 0) {
      profile->ClearRunData();
    } else {
      NewRun(row.kit, row.mode);
      profile->set_PlayerInShelter(row.playerInShelter);
      profile->set_RunContinues(row.playerInShelter);
    }
    ASSERT_NE(StartShelter(), nullptr);
    // What the open book shows the moment it opens.
    std::u16string shownOnOpening;
    bool opened = false;
    session->get_Event(SessionEvent::BookOpened).AddListener([&] {
      opened = true;
      for (const auto& label : session->get_Presenter()->pageLabels) {
        if (label.get() != nullptr && label->get_IsVisible()) shownOnOpening += label->get_Text();
      }
    });
    ASSERT_TRUE(RunUntil([&] { return session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled(); }));
    ASSERT_TRUE(session->get_GameEnded());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(shownOnOpening.empty()) << "the book opened on blank pages";
    for (const std::string& key : KeysShown(shownOnOpening)) ADD_FAILURE() << "the closing page shows the key " << key;
    KeepScreen("ended_mode" + std::to_string(row.mode) + (row.playerInShelter ? "_back" : "_out"),
               [&] { RunFor(1.0f); });
    const JournalView& journal = *session->get_Presenter();
    ASSERT_NE(journal.statusPanel.get(), nullptr);
    EXPECT_FALSE(journal.statusPanel->get_IsVisible()) << "supply bars of a game that is over";
    for (const char* choice : {"ChoiceOne", "ChoiceTwo"}) {
      SCOPED_TRACE(choice);
      engine::GameObject* object = engine::GameObject::Find(choice);
      ASSERT_NE(object, nullptr);
      EXPECT_FALSE(object->GetComponent<dfControl>()->get_IsVisible()) << "an answer with no question";
    }
    DropShelter();
  }
}

// Between days the supply bars show what is left after the planned rations, from the
// day's first page on; a ration given or taken back moves them.
TEST_F(SessionFixture, TheSupplyBarsShowTheStocksFromTheDaysFirstPage) {
  UseEnglish();
  NewRun(FamilyKit(7, 2));
  ASSERT_NE(StartShelter(), nullptr);
  const JournalView& journal = *session->get_Presenter();
  ASSERT_NE(journal.statusPanel.get(), nullptr);
  Step();
  EXPECT_FALSE(journal.statusPanel->get_IsVisible()) << "bars before there is a day to ration";
  ASSERT_TRUE(RunToDayReady());
  EXPECT_TRUE(journal.statusPanel->get_IsVisible());
  const auto shown = [](const std::vector<engine::Ref<dfSprite>>& bar) {
    return std::count_if(bar.begin(), bar.end(), [](const auto& s) { return s.get() != nullptr && s->get_IsVisible(); });
  };
  // Seven soup on five segments and the overflow; two water on two segments.
  EXPECT_EQ(shown(journal.barSegmentsB), 5);
  ASSERT_NE(journal.barLabelB.get(), nullptr);
  EXPECT_TRUE(journal.barLabelB->get_IsVisible());
  EXPECT_EQ(journal.barLabelB->get_Text(), u"+2");
  EXPECT_EQ(shown(journal.barSegmentsA), 2);
  EXPECT_FALSE(journal.barLabelA->get_IsVisible());
}

// The two answers stand beside the book on the days that ask a question and on no
// other day: over a week of days, each day's ready page shows them exactly when its
// event waits for a yes or a no.
TEST_F(SessionFixture, TheAnswersShowOnlyOnADayThatAsksAQuestion) {
  UseEnglish();
  bool askedOnce = false, quietOnce = false;
  for (const unsigned seed : {4242u, 7u, 2u, 11u, 23u}) {
    if (askedOnce && quietOnce) break;
    SCOPED_TRACE(seed);
    SessionManager::set_SeedSource([seed] { return seed; });
    NewRun(FamilyKit(20, 20));
    ASSERT_NE(StartShelter(), nullptr);
    dfControl* yes = engine::GameObject::Find("ChoiceOne")->GetComponent<dfControl>();
    dfControl* no = engine::GameObject::Find("ChoiceTwo")->GetComponent<dfControl>();
    // Whether an answer still stood once the day had ended.
    bool leftAfterTheDay = false;
    session->get_DayEnding().AddListener([&] { leftAfterTheDay |= yes->get_IsVisible() || no->get_IsVisible(); });
    for (int day = 1; day <= 6; ++day) {
      SCOPED_TRACE(day);
      ASSERT_TRUE(RunToDayReady());
      if (session->get_GameEnded()) break;
      const bool asks = session->get_Events().get_Presentation() == 1;
      (asks ? askedOnce : quietOnce) = true;
      EXPECT_EQ(yes->get_IsVisible(), asks);
      EXPECT_EQ(no->get_IsVisible(), asks);
      ReadToFinalPage();
      EndDay();
    }
    EXPECT_FALSE(leftAfterTheDay) << "answers left beside the book after the day";
    DropShelter();
  }
  EXPECT_TRUE(askedOnce && quietOnce) << "the days had no day of each kind";
}

// A day that asks for an item shows its card with the item's icon, and a tap on the icon
// offers the item; the offer stays until the day ends.
TEST_F(SessionFixture, AnItemRequestsCardShowsTheItemAndATapOffersIt) {
  UseEnglish();
  std::vector<std::u16string> kit = FamilyKit(20, 20);
  for (const char* item : {"medkit", "gas_mask", "padlock", "backpack", "axe", "map", "rifle", "flashlight", "cards",
                           "bug_spray"}) {
    kit.push_back(engine::ToUtf16(item));
  }
  NewRun(kit);
  ASSERT_NE(StartShelter(), nullptr);
  bool requested = false;
  for (int day = 1; day <= 8 && !requested; ++day) {
    SCOPED_TRACE(day);
    ASSERT_TRUE(RunToDayReady());
    ASSERT_FALSE(session->get_GameEnded());
    requested = session->get_Events().get_Presentation() == 2;
    if (requested) break;
    ReadToFinalPage();
    EndDay();
  }
  ASSERT_TRUE(requested) << "no day asked for an item";
  const EventAsset* event = session->get_Events().get_CurrentEvent();
  ASSERT_NE(event, nullptr);
  ASSERT_NE(event->GetItem(0), nullptr);
  const std::u16string wanted = *event->GetItem(0);
  EventItemChoice* shown = nullptr;
  for (EventItemChoice* choice : engine::Object::FindObjectsOfType<EventItemChoice>()) {
    if (choice->get_ItemName() == wanted && choice->GetComponent<dfControl>()->get_IsVisible()) shown = choice;
  }
  ASSERT_NE(shown, nullptr) << "no card shows " << engine::ToUtf8(wanted);
  EXPECT_EQ(shown->GetComponent<dfSprite>()->get_SpriteName(), engine::ToUtf8(ItemData::IconName(wanted)));
  dfMouseEventArgs click(shown->GetComponent<dfControl>(), dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
  const auto offered = [&] {
    const EventManager& events = session->get_Events();
    return events.get_OfferedItem() != nullptr || events.get_OfferedSupplyA() || events.get_OfferedSupplyB();
  };
  ASSERT_FALSE(offered());
  shown->GetComponent<dfControl>()->OnClick(&click);
  EXPECT_TRUE(offered()) << "the tap offered nothing";
  EXPECT_TRUE(shown->get_State());
  // The offer stands across the binding's polls until the day ends.
  RunFor(2.0f);
  EXPECT_TRUE(offered());
  EXPECT_TRUE(shown->get_State());
}

TEST(ShelterScreenDesignSize, FitsTheDesignFrameWholeOnEveryShape) {
  const struct {
    int width, height, designWidth, designHeight;
  } rows[] = {
      {1920, 1080, 1920, 1080}, {1280, 720, 1920, 1080}, {1024, 768, 1920, 1440}, {1280, 800, 1920, 1200},
      {1280, 1024, 1920, 1536},
      {2560, 1080, 2560, 1080},  // wider than 16:9: the frame's height fits, the screen is wider
      {3440, 1440, 2580, 1080},
      {0, 0, 1920, 1080},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    EXPECT_EQ(ScreenDesignWidth(row.width, row.height), row.designWidth);
    EXPECT_EQ(ScreenDesignHeight(row.width, row.height), row.designHeight);
  }
}

}  // namespace
}  // namespace session_test
