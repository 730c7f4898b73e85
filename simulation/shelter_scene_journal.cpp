// The shelter's screen on the toolkit: the journal book with its two pages, the status
// bars, the event cards and choices, the family's portraits with their rations and
// props, the item shelf, the pause menu and its panel. Laid out in a 1920 x 1080 design
// frame in the middle of the screen; every reference the journal view and the session
// need is set here.
#include "simulation/shelter_scene_journal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "screens/journal/character_panel_toggle.h"
#include "screens/journal/journal_book_view.h"
#include "screens/journal/journal_page_turn.h"
#include "screens/journal/journal_view.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "screens/level/pause_menu.h"
#include "screens/level/pause_panel.h"
#include "screens/level/toolkit_placement.h"
#include "simulation/character_prop_record.h"
#include "simulation/event_item_choice.h"
#include "simulation/item_slot.h"
#include "simulation/ration_buttons.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_sprite.h"
#include "ui/controls/gestures/df_flick_gesture.h"
#include "ui/controls/gestures/df_pan_gesture.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_atlas_loader.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/owned_font.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"
#include "world/scene/character_prop_registrar.h"

namespace {

constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;
constexpr std::string_view kAtlasPath = "atlases/journal";
constexpr int kTextSize = 26;
// The smaller hand of the pages: the caption.
constexpr int kCaptionSize = 22;
constexpr std::u16string_view kSidePanelTextKey = u"journal_side_read";
constexpr float kFlickPixels = 40.0f;
// The event manager's presentations of an event that asks a yes-or-no question and of
// one that asks for items.
constexpr int kQuestion = 1;
constexpr int kItemRequest = 2;
constexpr std::string_view kScreenName = "JournalUI";
constexpr std::string_view kCameraName = "JournalUICamera";
// The journal's entry panels by name (the events' entry names) and their pictures.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kEntryPanels = {{
    {"entry_radio", "item_radio"},
    {"entry_bugs", "item_bug_spray"},
    {"entry_trade", "item_backpack"},
    {"entry_sickness", "item_medkit"},
    {"entry_trip", "item_map"},
    {"entry_night", "item_padlock"},
    {"entry_mask", "item_gas_mask"},
    {"entry_cards", "item_cards"},
    {"entry_knock", "item_flashlight"},
}};
const engine::Color32 kInk(58, 40, 28, 255);
// A turning leaf is a little darker than the pages lying flat.
const engine::Color32 kLeafShade(222, 212, 192, 255);
constexpr float kPageTurnSeconds = 0.5f;
const engine::Color32 kLightInk(240, 232, 214, 255);

struct Builder {
  dfGUIManager* manager = nullptr;
  dfAtlas* atlas = nullptr;
  dfDynamicFont* font = nullptr;
  // The 1920 x 1080 design frame the screen is laid out in; controls without a parent go
  // in it (the manager itself while it is not made).
  dfControl* stage = nullptr;

  template <class T>
  T* Add(dfControl* parent, std::string_view name, float x, float y, float w, float h) {
    // Inside the stage while one is set, so the wide layout keeps its frame at any aspect.
    return PlaceControl<T>(manager, parent != nullptr ? parent : stage, name, x, y, w, h);
  }

  dfSprite* Sprite(dfControl* parent, std::string_view name, std::string_view sprite, float x, float y, float w,
                   float h) {
    dfSprite* control = Add<dfSprite>(parent, name, x, y, w, h);
    control->set_Atlas(atlas);
    control->set_SpriteName(std::string(sprite));
    return control;
  }

  dfPanel* Panel(dfControl* parent, std::string_view name, float x, float y, float w, float h,
                 std::string_view background = {}) {
    dfPanel* panel = Add<dfPanel>(parent, name, x, y, w, h);
    panel->set_Atlas(atlas);
    if (!background.empty()) panel->set_BackgroundSprite(std::string(background));
    return panel;
  }

  dfLabel* Label(dfControl* parent, std::string_view name, float x, float y, float w, float h, float scale,
                 engine::Color32 color) {
    dfLabel* label = Add<dfLabel>(parent, name, x, y, w, h);
    // Empty until the game writes it: a text the day never sets must not show the
    // toolkit's sample text.
    label->set_Text(u"");
    label->set_Atlas(atlas);
    label->set_Font(font);
    label->set_TextScale(scale);
    label->set_Color(color);
    label->set_WordWrap(true);
    label->set_IsInteractive(false);
    return label;
  }

  dfRichTextLabel* Page(dfControl* parent, std::string_view name, float x, float y, float w, float h, int size) {
    dfRichTextLabel* label = Add<dfRichTextLabel>(parent, name, x, y, w, h);
    label->set_Text(u"");
    label->set_Atlas(atlas);
    label->set_Font(font);
    label->set_FontSize(size);
    label->set_Color(kInk);
    // The journal's line breaks are its layout: they must stay.
    label->set_PreserveWhitespace(true);
    label->set_AllowScrolling(true);
    label->set_IsInteractive(false);
    return label;
  }

  dfButton* Button(dfControl* parent, std::string_view name, std::string_view sprite, float x, float y, float w,
                   float h, std::u16string_view text = {}) {
    dfButton* button = Add<dfButton>(parent, name, x, y, w, h);
    button->set_Atlas(atlas);
    button->set_Font(font);
    button->set_BackgroundSprite(std::string(sprite));
    button->set_PressedSprite(std::string(sprite) + "_pressed");
    button->set_TextColor(kLightInk);
    if (!text.empty()) button->set_Text(text);
    return button;
  }
};

std::string Lower(std::u16string_view name) {
  std::string out = engine::ToUtf8(name);
  for (char& c : out) {
    if (c == ' ') c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The journal's two pages, title, caption and the things laid on the pages.
void BuildBook(Builder& b, JournalView& journal, SessionManager* session) {
  // The book moves relative to an anchor at the top centre: in place it sits at x -960.
  dfPanel* anchor = b.Panel(nullptr, "BookAnchor", kDesignWidth / 2.0f, 0, 1, 1);
  dfPanel* book = b.Panel(anchor, "Book", -kDesignWidth / 2.0f, 0, kDesignWidth, kDesignHeight);
  b.Sprite(book, "Cover", "book_cover", 230, 70, 1460, 900)->set_IsInteractive(false);
  b.Sprite(book, "Spine", "book_spine", 936, 84, 48, 872)->set_IsInteractive(false);
  dfSprite* left = b.Sprite(book, "LeftPage", "paper_page_left", 262, 96, 680, 848);
  dfSprite* right = b.Sprite(book, "RightPage", "paper_page_right", 978, 96, 680, 848);
  left->set_IsInteractive(false);
  right->set_IsInteractive(false);
  journal.set_MainPanel(book->gameObject());

  journal.titleLabel = b.Label(left, "Title", 60, 40, 560, 48, 1.6f, kInk);
  journal.pageLabels.emplace_back(b.Page(left, "PageText0", 60, 110, 560, 660, kTextSize));
  // The day's status ("Help may come soon.") is part of the day's page: at its foot, under
  // the text, in the text's size, so it moves with the book and reads at any aspect.
  journal.eventTitleLabel = b.Page(left, "EventTitle", 60, 776, 560, 60, kTextSize);
  journal.pageLabels.emplace_back(b.Page(right, "PageText1", 60, 40, 560, 560, kTextSize));
  journal.captionLabel = b.Page(right, "Caption", 60, 620, 420, 190, kCaptionSize);
  // The day's event shows one of its entry panels beside the caption: a snapshot with
  // the event's picture, taped to the page.
  for (const auto& [entry, picture] : kEntryPanels) {
    dfPanel* panel = b.Panel(right, entry, 492, 612, 132, 156, "entry_card");
    panel->set_IsInteractive(false);
    b.Sprite(panel, "Picture", picture, 26, 22, 80, 80)->set_IsInteractive(false);
    b.Sprite(panel, "Tape", "card_tape", 30, -12, 72, 28)->set_IsInteractive(false);
    panel->Hide();
    journal.entryPanels.emplace_back(panel);
  }
  // The pages follow the side that shows the current page as an open book does: a side
  // given up at a turn gives way to the other side's spread, and the last page read
  // stays while the day's status and choice follow it (a side's hidden event alone
  // would leave the day's page without its text).
  const engine::Ref<SessionManager> reader(session);
  const auto spread = [reader](int side) {
    return [reader, side] {
      SessionManager* s = reader.get();
      if (s == nullptr) return;
      JournalView* view = s->get_Presenter();
      view->ShowSpread(side < 0 ? view->get_PageSide() : side);
    };
  };
  session->get_Event(SessionEvent::PageSide0Shown).AddListener(spread(0));
  session->get_Event(SessionEvent::PageSide1Shown).AddListener(spread(1));
  session->get_Event(SessionEvent::BookOpened).AddListener(spread(-1));
  session->get_Event(SessionEvent::BookClosed).AddListener([reader] {
    if (SessionManager* s = reader.get()) s->get_Presenter()->HidePageLabels();
  });
  journal.pageLabels[1]->Hide();
  // The leaf that turns over the spine between two pages, one sprite per page as it
  // lies at rest, drawn over the text and hidden between turns; the turn takes the
  // session's half second of a page turn.
  dfSprite* rightLeaf = b.Sprite(book, "TurningLeafRight", "paper_page_right", 978, 96, 680, 848);
  dfSprite* leftLeaf = b.Sprite(book, "TurningLeafLeft", "paper_page_left", 262, 96, 680, 848);
  for (dfSprite* leaf : {rightLeaf, leftLeaf}) {
    leaf->set_IsInteractive(false);
    leaf->set_Color(kLeafShade);
    leaf->Hide();
  }
  auto* forward = rightLeaf->gameObject()->AddComponent<JournalPageTurn>();
  forward->Configure(rightLeaf, leftLeaf, true, kPageTurnSeconds);
  auto* back = leftLeaf->gameObject()->AddComponent<JournalPageTurn>();
  back->Configure(rightLeaf, leftLeaf, false, kPageTurnSeconds);
  journal.pageTurnForward = forward;
  journal.pageTurnBack = back;
  journal.decorationHosts = {left, right};
  for (dfSprite* page : {left, right}) {
    b.Sprite(page, "corner", "page_corner", 610, 780, 56, 56)->Hide();
    b.Sprite(page, "divider", "divider", 160, 400, 360, 24)->Hide();
  }
  journal.set_DecorationNames({u"corner"}, {u"divider"});

  dfSprite* marker = b.Sprite(book, std::string(engine::ToUtf8(JournalView::kPointerMarkerName)), "pointer_marker",
                              0, 0, 48, 48);
  marker->Hide();
  marker->set_IsInteractive(false);

  // A flick across the book turns its pages: the gesture's message reaches the view,
  // which decides the direction.
  book->gameObject()->AddComponent<dfPanGesture>();
  book->gameObject()->AddComponent<dfFlickGesture>();
  auto* view = book->gameObject()->AddComponent<JournalBookView>();
  view->session = session;
  view->panel = book;
  // The next-day presentation (the book put away) ends when the new day is ready.
  session->get_Event(SessionEvent::DayReady).AddListener([owner = engine::Ref<SessionManager>(session)] {
    SessionManager* s = owner.get();
    if (s != nullptr && s->get_Presenter()->get_NextDayShown()) s->get_Presenter()->NotifyNextDay(true);
  });
  // A turn takes a sideways flick of 40 design pixels, in the book's world units.
  view->flickThreshold = kFlickPixels * b.manager->PixelsToUnits();
}

// Status bars, event cards and the day's two choices, in the column right of the book.
void BuildSidePanels(Builder& b, JournalView& journal, SessionManager* session) {
  dfPanel* status = b.Panel(nullptr, "Status", 1712, 110, 196, 200, "status_panel");
  journal.statusPanel = status;
  // The view fills bar B with the first value it is given (the soup's stock) and bar A
  // with the second (the water's).
  for (int i = 0; i < 5; ++i) {
    const float x = 12.0f + 34.0f * static_cast<float>(i);
    journal.barSegmentsB.emplace_back(b.Sprite(status, "soup", "status_soup", x, 24, 32, 40));
    journal.barSegmentsA.emplace_back(b.Sprite(status, "water", "status_water", x, 96, 32, 40));
  }
  journal.barLabelB = b.Label(status, "MoreSoup", 12, 66, 172, 26, 1.0f, kLightInk);
  journal.barLabelA = b.Label(status, "MoreWater", 12, 140, 172, 26, 1.0f, kLightInk);
  journal.barLabelA->Hide();
  journal.barLabelB->Hide();
  dfRichTextLabel* statusText =
      b.Add<dfRichTextLabel>(status, engine::ToUtf8(JournalView::kStatusLabelName), 12, 168, 172, 28);
  statusText->set_Text(u"");
  statusText->Hide();
  // The bars stand for the stocks left after the planned rations: hidden until a day is
  // ready to be rationed, filled from the supplies then (a ration refills them), and not
  // shown once the game has ended.
  status->Hide();
  session->get_Event(SessionEvent::DayReady).AddListener([supplied = engine::Ref<SessionManager>(session)] {
    SessionManager* s = supplied.get();
    if (s == nullptr || s->get_GameEnded()) return;
    const SuppliesManager& stocks = s->get_Supplies();
    s->get_Presenter()->ShowStatusBars(true, stocks.GetStockAAfterRations(), stocks.GetStockBAfterRations());
  });

  for (int n = 1; n <= 4; ++n) {
    dfSprite* card = b.Sprite(nullptr, "EventCard" + std::to_string(n), "event_card", 1722, 340, 176, 220);
    card->Hide();
    for (int i = 0; i < n; ++i) {
      const float x = 18.0f + 74.0f * static_cast<float>(i % 2);
      const float y = 30.0f + 84.0f * static_cast<float>(i / 2);
      // The choice is the icon in the slot's frame: the card draws the requested item
      // on it, and a tap offers the item (or takes the offer back).
      dfSprite* slot = b.Sprite(card, "Choice", "item_slot", x, y, 68, 68);
      dfSprite* icon = b.Sprite(slot, "Icon", "item_radio", 4, 4, 60, 60);
      const engine::Ref<EventItemChoice> choice(icon->gameObject()->AddComponent<EventItemChoice>());
      OnClick(icon, [choice] {
        if (EventItemChoice* c = choice.get()) c->Toggle();
      });
    }
    journal.eventCards.emplace_back(card);
  }
  // The day's item request shows its card once the day is ready, until the day ends.
  engine::Ref<SessionManager> events(session);
  session->get_Event(SessionEvent::DayReady).AddListener([events] {
    SessionManager* s = events.get();
    if (s == nullptr || s->get_Events().get_Presentation() != kItemRequest) return;
    s->get_Presenter()->ShowEventCard(s->get_Events().get_CurrentEvent());
    s->get_Presenter()->ShowCurrentEvent(true, false, nullptr, false, false);
  });
  session->get_DayEnding().AddListener([events] {
    if (SessionManager* s = events.get()) s->get_Presenter()->ShowCurrentEvent(false, false, nullptr, false, false);
  });

  engine::Ref<SessionManager> owner(session);
  dfSprite* one = b.Sprite(nullptr, engine::ToUtf8(JournalView::kChoiceControlName1), "choice_yes", 1740, 660, 64, 64);
  dfSprite* two = b.Sprite(nullptr, engine::ToUtf8(JournalView::kChoiceControlName2), "choice_no", 1824, 660, 64, 64);
  OnClick(one, [owner] {
    if (SessionManager* s = owner.get()) s->ChooseOption1();
  });
  OnClick(two, [owner] {
    if (SessionManager* s = owner.get()) s->ChooseOption2();
  });
  // The two answers stand beside the book only on a day that asks its question, until
  // the day ends; a day without one (or a game that is over) offers nothing to answer.
  const engine::Ref<dfControl> answers[] = {engine::Ref<dfControl>(one), engine::Ref<dfControl>(two)};
  const auto showAnswers = [answers](bool shown) {
    for (const auto& answer : answers) {
      if (dfControl* control = answer.get()) control->set_IsVisible(shown);
    }
  };
  one->Hide();
  two->Hide();
  session->get_Event(SessionEvent::DayReady).AddListener([owner, showAnswers] {
    SessionManager* s = owner.get();
    showAnswers(s != nullptr && !s->get_GameEnded() && s->get_Events().get_Presentation() == kQuestion);
  });
  session->get_DayEnding().AddListener([showAnswers] { showAnswers(false); });
  journal.overlay = b.Panel(nullptr, "Overlay", 1712, 640, 196, 100);
  journal.overlay->set_IsInteractive(false);

  // Above the book, where nothing else stands: the item shelf fills the row below it.
  journal.defaultHint = b.Sprite(nullptr, "Hint", "hint_strip", 760, 18, 400, 40);
  journal.hintLabel = b.Label(nullptr, "HintText", 760, 22, 400, 32, 1.0f, kLightInk);
  journal.hintLabel->Hide();
  journal.continueControl = b.Button(nullptr, "Continue", "button_menu", 1722, 900, 176, 56, u">>");
  journal.continueControl->Hide();
  // The side panel: a tap puts it away and opens the pages for turning.
  dfSprite* side = b.Sprite(nullptr, "SidePanel", "side_panel", 20, 880, 96, 144);
  journal.sideControl = side;
  // What the tab opens: the day's page, marked by its ribbon, and the word for it.
  b.Sprite(side, "Ribbon", "bookmark", 33, 8, 30, 100)->set_IsInteractive(false);
  dfLabel* read = b.Label(side, "ReadLabel", 4, 108, 88, 30, 0.85f, kInk);
  read->set_TextAlignment(1);
  read->set_Text(LocalizedText(kSidePanelTextKey));
  OnClick(side, [owner] {
    if (SessionManager* s = owner.get()) s->RefreshJournal();
  });
}

// A portrait with its props, its rations and its item slot, one row per family member.
void BuildFamily(Builder& b, JournalView& journal, SessionManager* session) {
  dfPanel* family = b.Panel(nullptr, "Family", 16, 96, 200, 720);
  int row = 0;
  for (std::u16string_view name : sim_names::kFamilyNames) {
    const std::string id = Lower(name);
    const float y = 176.0f * static_cast<float>(row++);
    const std::string objectName = engine::ToUtf8(sim_names::kCharacterObjectPrefix) + engine::ToUtf8(name);
    dfPanel* portrait = b.Panel(family, objectName, 0, y, 112, 136);
    // Records bind to their portrait through the registry, not by searching the scene.
    if (session != nullptr) session->get_Registry().SetSceneRoot(name, portrait->gameObject());
    portrait->gameObject()->SetActive(false);
    auto* toggle = portrait->gameObject()->AddComponent<CharacterPanelToggle>();
    toggle->set_BoundName(name);
    portrait->gameObject()->SetActive(true);
    OnClick(portrait, [toggle = engine::Ref<CharacterPanelToggle>(toggle)] {
      if (CharacterPanelToggle* t = toggle.get()) t->Toggle();
    });
    // The character's figure: its props sit in a holder named like the character, so
    // each prop's registrar files it with the character at its start, once the session
    // knows the family; the character's state then picks which of them show.
    dfPanel* figure = b.Panel(portrait, engine::ToUtf8(name), 0, 0, 112, 136);
    figure->set_IsInteractive(false);
    const auto prop = [&](std::string_view propName, std::string sprite, float x, float py, float w, float h,
                          int kind, auto configure) {
      dfSprite* shown = b.Sprite(figure, propName, sprite, x, py, w, h);
      shown->set_IsInteractive(false);
      shown->Hide();
      auto record = std::make_shared<CharacterPropRecord>();
      record->set_Kind(kind);
      configure(*record);
      shown->gameObject()->AddComponent<CharacterPropRegistrar>()->set_Record(std::move(record));
    };
    prop("Look", "portrait_" + id, 0, 0, 112, 136, CharacterPropRecord::kMainLook, [](CharacterPropRecord&) {});
    prop("Gone", "portrait_" + id + "_gone", 0, 0, 112, 136, CharacterPropRecord::kOverlay,
         [](CharacterPropRecord& r) { r.set_DeadOnly(true); });
    prop("Sick", "prop_sick", 60, 8, 48, 48, CharacterPropRecord::kDetail,
         [](CharacterPropRecord& r) { r.set_WhenAfflicted(true); });
    prop("Tired", "prop_tired", 32, 40, 48, 24, CharacterPropRecord::kDetail,
         [](CharacterPropRecord& r) { r.set_WhenLowD(true); });
    prop("Hurt", "prop_bandage", 24, 96, 64, 32, CharacterPropRecord::kDetail,
         [](CharacterPropRecord& r) { r.set_WhenLowB(true); });
    // The idle overlay is no prop: the session flashes it by name under the portrait.
    const auto overlay = [&](std::string_view propName, std::string sprite, float x, float py, float w, float h) {
      dfSprite* shown = b.Sprite(portrait, propName, sprite, x, py, w, h);
      shown->set_IsInteractive(false);
      shown->Hide();
    };
    overlay(session_names::kOverlayChildName, "prop_hat", 20, -12, 72, 40);

    dfPanel* rations = b.Panel(portrait, "RationSlot", 118, 8, 72, 120);
    auto* buttons = rations->gameObject()->AddComponent<RationButtons>();
    buttons->set_BoundName(name);
    buttons->rationAControl = b.Button(rations, "RationA", "button_ration", 0, 0, 64, 48);
    buttons->rationBControl = b.Button(rations, "RationB", "button_ration", 0, 56, 64, 48);
    b.Sprite(buttons->rationAControl.get(), "Soup", "status_soup", 16, 4, 32, 40)->set_IsInteractive(false);
    b.Sprite(buttons->rationBControl.get(), "Water", "status_water", 16, 4, 32, 40)->set_IsInteractive(false);
    buttons->itemControl = b.Sprite(portrait, "Medkit", "item_medkit", 70, 100, 40, 40);
    // Hidden until the day's refresh shows them for a member who is in the shelter: the
    // slot of someone who never came (or a game that ends before its first day) offers
    // nothing to give.
    for (dfControl* control : {buttons->rationAControl.get(), buttons->rationBControl.get(), buttons->itemControl.get()}) {
      control->Hide();
    }
    engine::Ref<RationButtons> ref(buttons);
    OnClick(buttons->rationAControl.get(), [ref] {
      if (RationButtons* r = ref.get()) r->OnClickRationA();
    });
    OnClick(buttons->rationBControl.get(), [ref] {
      if (RationButtons* r = ref.get()) r->OnClickRationB();
    });
    OnClick(buttons->itemControl.get(), [ref] {
      if (RationButtons* r = ref.get()) r->OnClickSpecialItem();
    });
    journal.rationSlots.emplace_back(rations->gameObject());
  }
  // The character panel, opened by a portrait: the packing slot a departing member's
  // items go in.
  dfPanel* panel = b.Panel(nullptr, "CharacterPanel", 1712, 760, 196, 100);
  journal.characterPanel = panel;
  dfPanel* slots = b.Panel(panel, engine::ToUtf8(JournalView::kCharacterSlotsName), 0, 0, 196, 100);
  b.Panel(panel, engine::ToUtf8(JournalView::kCharacterOthersName), 0, 0, 1, 1);
  dfSprite* packed = b.Sprite(slots, "PackSlot", "item_slot", 28, 10, 80, 80);
  auto* slot = packed->gameObject()->AddComponent<ItemSlot>();
  slot->set_BoundName(sim_names::kCharacterName1);
  journal.characterSlots.emplace_back(slot);
  OnClick(packed, [ref = engine::Ref<ItemSlot>(slot)] {
    if (ItemSlot* s = ref.get()) s->SelectNext();
  });
  panel->Hide();
}

// The objects that show the shelter's items, in a row below the book.
void BuildShelf(Builder& b, ItemCatalogue* catalogue) {
  dfPanel* shelf = b.Panel(nullptr, "Shelf", 360, 980, 1200, 72);
  shelf->set_IsInteractive(false);
  int column = 0;
  for (const auto& ref : catalogue->get_Items()) {
    const ItemData* item = ref.get();
    if (item == nullptr) continue;
    // Family members are held as items too; they show as portraits, not on the shelf.
    if (item->get_CharacterNumber() != 0) {
      engine::GameObject::Create(engine::ToUtf8(item->get_Id()), shelf->transform())->SetActive(false);
      continue;
    }
    const std::string sprite = engine::ToUtf8(ItemData::IconName(item->get_Id()));
    b.Sprite(shelf, engine::ToUtf8(item->get_Id()), sprite, 72.0f * static_cast<float>(column++), 4, 64, 64)->Hide();
  }
}

// The pause button and its panel of sliders, quit and resume.
void BuildPause(Builder& b, engine::GameObject* root) {
  auto* pause = root->AddComponent<PauseMenu>();
  dfButton* button = b.Button(nullptr, "PauseButton", "icon_pause", 1844, 20, 56, 56);
  engine::Ref<PauseMenu> ref(pause);
  OnClick(button, [ref] {
    if (PauseMenu* p = ref.get()) p->OnPauseClicked();
  });
  BuildPausePanel(*pause, b.manager, {b.atlas, b.font, b.stage});
}

}  // namespace

void BuildShelterJournal(engine::GameObject* root, SessionManager* session, ItemCatalogue* catalogue) {
  engine::GameObject* cameraObject = engine::GameObject::Create(std::string(kCameraName));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  camera->set_depth(1.0f);
  camera->transform()->set_position(engine::Vector3(0.0f, 0.0f, -5.0f));

  Builder b;
  // The toolkit places controls through their manager, so the screen is built live
  // beside the session's inactive root: the manager wakes first, with its camera.
  engine::GameObject* ui = engine::GameObject::Create(std::string(kScreenName));
  ui->SetActive(false);
  b.manager = ui->AddComponent<dfGUIManager>();
  const int screenWidth = ScreenDesignWidth(engine::Screen::width(), engine::Screen::height());
  const int screenHeight = ScreenDesignHeight(engine::Screen::width(), engine::Screen::height());
  b.manager->set_FixedWidth(screenWidth);
  b.manager->set_FixedHeight(screenHeight);
  b.manager->set_RenderCamera(camera);
  // The design screen scales to the window's height: two world units show 1080 pixels.
  b.manager->set_PixelPerfectMode(false);
  camera->set_orthographicSize(1.0f);
  ui->SetActive(true);
  b.atlas = engine::GameObject::Create("JournalAtlas", root->transform())->AddComponent<dfAtlas>();
  if (!dfAtlasLoader::Load(kAtlasPath, *b.atlas)) engine::Debug::LogError("the journal atlas is missing");
  b.manager->set_DefaultAtlas(b.atlas);
  std::string error;
  // The font keeps its face and glyph material on its own object, so it never outlives them.
  b.font = OwnedFont::Create(root->transform(), "JournalFont", kTextSize, &error);
  if (b.font == nullptr) {
    engine::Debug::LogError("the journal font is missing: " + error);
  } else {
    b.manager->set_DefaultFont(b.font);
  }

  JournalView& journal = *session->get_Presenter();
  journal.atlases.emplace_back(b.atlas);
  // The room fills the screen; the design frame sits in its middle.
  b.Sprite(nullptr, "Background", "shelter_background", 0, 0, static_cast<float>(screenWidth),
           static_cast<float>(screenHeight))
      ->set_IsInteractive(false);
  dfPanel* stage = b.Panel(nullptr, "Stage", (static_cast<float>(screenWidth) - kDesignWidth) / 2.0f,
                           (static_cast<float>(screenHeight) - kDesignHeight) / 2.0f, kDesignWidth, kDesignHeight);
  stage->set_IsInteractive(false);
  b.stage = stage;
  // Drawn and hit in this order: the book under everything the player taps beside it.
  BuildBook(b, journal, session);
  BuildShelf(b, catalogue);
  BuildFamily(b, journal, session);
  BuildSidePanels(b, journal, session);
  BuildPause(b, root);
  // The item labels are placed in screen coordinates (above everything else).
  b.stage = nullptr;
  journal.itemIcon = b.Sprite(nullptr, "ItemIcon", "item_radio", 0, 0, 64, 64);
  journal.itemIcon->Hide();
  journal.itemLabel = b.Label(nullptr, "ItemLabel", 0, 0, 260, 36, 1.0f, kLightInk);
  journal.itemLabel->Hide();
}

int ScreenDesignHeight(int width, int height) {
  if (width <= 0 || height <= 0) return kDesignHeight;
  // Narrower screens than 16:9 (4:3, 16:10) show the design frame's whole width.
  const int fitWidth = static_cast<int>(std::ceil(static_cast<double>(kDesignWidth) * height / width));
  return std::max(kDesignHeight, fitWidth);
}

int ScreenDesignWidth(int width, int height) {
  if (width <= 0 || height <= 0) return kDesignWidth;
  // Wider screens than 16:9 (21:9) show the design frame's whole height.
  const int fitWidth = static_cast<int>(std::ceil(static_cast<double>(kDesignHeight) * width / height));
  return std::max(kDesignWidth, fitWidth);
}

void ShelterScreenBuilder::Awake() {
  SessionManager* owner = session.get();
  engine::GameObject* base = root.get();
  ItemCatalogue* items = owner != nullptr ? owner->get_ObjectRegistry() : nullptr;
  if (base != nullptr && items != nullptr) BuildShelterJournal(base, owner, items);
}
