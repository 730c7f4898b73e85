// The journal's panels and single controls: side panel, hint, overlay, entry panels,
// status text, character panel and the event card's texts.
#include <algorithm>

#include "engine/game_object.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/localization_table.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "screens/level/pause_menu.h"
#include "simulation/character_bound_behaviour.h"
#include "simulation/event_asset.h"
#include "simulation/item_slot.h"
#include "simulation/ration_buttons.h"
#include "simulation/session_manager.h"
#include "simulation/supplies_manager.h"
#include "ui/core/df_control.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace {

// Looked up anew on each call and not kept; the methods below test the result for null and then
// skip the call or go on with nothing locked, pending or current.
SessionManager* Session() { return ServiceLocator::Get<SessionManager>(); }

void SetVisible(dfControl* control, bool visible) {
  if (control != nullptr) control->set_IsVisible(visible);
}

void SetLabel(dfLabel* label, std::u16string_view text) {
  if (label != nullptr) label->set_Text(text);
}

}  // namespace

// [SECTION] start-up

void JournalView::Initialize() {
  // The view lives inside the session: the handlers reach it through the session, so a
  // pause menu that outlives the session calls nothing.
  if (auto* pause = engine::Object::FindObjectOfType<PauseMenu>()) {
    engine::Ref<SessionManager> owner(Session());
    pause->add_Paused([owner] {
      if (SessionManager* session = owner.get()) session->get_Presenter()->HideSidePanelTemporarily();
    });
    pause->add_Resumed([owner] {
      if (SessionManager* session = owner.get()) session->get_Presenter()->RestoreSidePanel();
    });
  }
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->GetLanguageCode() == kLargeCaptionLanguage) {
    if (dfRichTextLabel* caption = captionLabel.get()) {
      caption->set_FontSize(kLargeCaptionFontSize);
      // Only y is replaced, so x and z keep their present values. The new height is absolute and
      // not an offset, so running this twice leaves the caption in the same place.
      engine::Vector3 at = caption->transform()->localPosition();
      at.y = kLargeCaptionY;
      caption->transform()->set_localPosition(at);
    }
  }
  // A copy is passed because SetHintKey takes a view and overwrites hintKey_ before it has
  // finished reading the key; a view of hintKey_ itself would point into the string being changed.
  SetHintKey(std::u16string(hintKey_));
}

// [SECTION] side panel

void JournalView::SetSideControlVisible(bool show, bool remember, bool locked) {
  // The lock stops showing only; hiding goes through regardless. A refused show returns before any
  // state changes, so sideWanted_ still holds the earlier wish.
  if (show && locked) return;
  sideVisible_ = show;
  if (engine::Component* side = sideControl.get()) side->gameObject()->SetActive(show);
  // sideWanted_ outlives a temporary hide. If it is true, a pause hides the panel with remember
  // false and leaves it true, so the resume shows the panel again; after a hide with remember
  // true, the resume does nothing.
  if (remember) sideWanted_ = show;
}

void JournalView::HideSidePanelTemporarily() {
  const SessionManager* session = Session();
  SetSideControlVisible(false, false, session != nullptr && session->get_SideControlLocked());
}

void JournalView::RestoreSidePanel() {
  if (!sideWanted_) return;
  const SessionManager* session = Session();
  // If the panel is locked at this moment the show is dropped, yet sideWanted_ stays true, so a
  // later call can still bring the panel back.
  SetSideControlVisible(true, true, session != nullptr && session->get_SideControlLocked());
}

void JournalView::NotifyNextDay(bool done) {
  SessionManager* session = Session();
  if (session == nullptr) return;
  if (done) {
    session->ShowPages();
  } else {
    session->BeginNextDay();
  }
}

// [SECTION] single controls

void JournalView::ShowContinueControl(bool show) {
  continueShown_ = show;
  SetVisible(continueControl.get(), show);
}

void JournalView::SetBackgroundActive(bool active) {
  backgroundActive_ = active;
  if (engine::GameObject* object = background.get()) object->SetActive(active);
}

void JournalView::ToggleOverlayControl() {
  overlayToggled_ = !overlayToggled_;
  // The control flips its own present visibility and is not set from overlayToggled_, so the two
  // agree only if they started out equal and nothing else changes the control.
  if (dfControl* control = overlayToggle.get()) control->set_IsVisible(!control->get_IsVisible());
}

void JournalView::SetInputBlockerActive(bool active) {
  inputBlocker_ = active;
  if (engine::Component* blocker = inputBlocker.get()) blocker->gameObject()->SetActive(active);
}

void JournalView::SetExtraPanelVisible(bool visible) { SetVisible(extraPanel.get(), visible); }

void JournalView::SetMainControlShown(bool shown) {
  engine::GameObject* panel = mainPanel_.get();
  if (dfControl* control = panel != nullptr ? panel->GetComponent<dfControl>() : nullptr) {
    shown ? control->Show() : control->Hide();
  }
}

void JournalView::ShowEntryByName(std::u16string_view name) {
  entryName_.assign(name.begin(), name.end());
  const std::string wanted = engine::ToUtf8(name);
  for (const auto& ref : entryPanels) {
    // An empty name hides every panel, even one whose object has an empty name. Panels that share
    // the wanted name are all shown.
    if (dfControl* panel = ref.get()) panel->set_IsVisible(!name.empty() && panel->gameObject()->name() == wanted);
  }
}

// [SECTION] overlay and choices

void JournalView::ShowOverlay(bool show) {
  SetVisible(overlay.get(), show);
  // Both choices drop to the unselected opacity on opening and on closing alike, so no earlier
  // pick stays marked. As selected is false, the 1.0f is not used, and each choice stays visible
  // or hidden as it was.
  SetNamedControlOpacity(kChoiceControlName1, false, false, 1.0f, kUnselectedOpacity);
  SetNamedControlOpacity(kChoiceControlName2, false, false, 1.0f, kUnselectedOpacity);
}

void JournalView::SetNamedControlOpacity(std::u16string_view name, bool selected, bool alsoVisibility,
                                         float selectedOpacity, float otherOpacity) {
  engine::GameObject* object = FindChildControl(name, nullptr);
  dfControl* control = object != nullptr ? object->GetComponent<dfControl>() : nullptr;
  if (control == nullptr) return;
  control->set_Opacity(selected ? selectedOpacity : otherOpacity);
  if (alsoVisibility) control->set_IsVisible(selected);
}

// [SECTION] hint

void JournalView::SetHintKey(std::u16string_view key) {
  hintKey_.assign(key.begin(), key.end());
  const bool empty = key.empty();
  // An empty key shows defaultHint, kNoHintKey hides both controls, and any other key shows
  // hintLabel with its looked-up text. In the first two cases the hidden label keeps its old text.
  const bool none = key == kNoHintKey;
  SetVisible(defaultHint.get(), empty && !none);
  SetVisible(hintLabel.get(), !empty && !none);
  if (!empty && !none) SetLabel(hintLabel.get(), LocalizationTable::Lookup(key));
}

// [SECTION] status and event texts

void JournalView::SetStatusText(std::u16string_view text) {
  dfControl* panel = statusPanel.get();
  if (panel == nullptr) return;
  // The cast yields null both when the child is not found and when it is another kind of control,
  // so either case leaves the panel unchanged.
  if (auto* label = dynamic_cast<dfRichTextLabel*>(panel->Find(engine::ToUtf8(kStatusLabelName)))) label->set_Text(text);
}

void JournalView::SetEventTexts(std::u16string_view title, std::u16string_view a, std::u16string_view b,
                                std::u16string_view c, std::u16string_view d) {
  eventTitleText_.assign(title.begin(), title.end());
  // Stored in parameter order, which is not the order of the label names: index 3 (c) goes to
  // eventNoteLabel and index 4 (d) to eventTextLabelC. The arguments must not be views of these
  // stored strings, which are replaced before the labels read the views.
  eventTexts_ = {std::u16string(title), std::u16string(a), std::u16string(b), std::u16string(c), std::u16string(d)};
  if (dfRichTextLabel* label = eventTitleLabel.get()) label->set_Text(title);
  SetLabel(eventTextLabelA.get(), a);
  SetLabel(eventTextLabelB.get(), b);
  SetLabel(eventNoteLabel.get(), c);
  SetLabel(eventTextLabelC.get(), d);
}

// [SECTION] characters

void JournalView::RefreshCharacterSlots() {
  SessionManager* session = Session();
  const CharacterStats* pending = session != nullptr ? session->get_Supplies().get_PendingCharacter() : nullptr;
  for (const auto& ref : rationSlots) {
    engine::GameObject* object = ref.get();
    RationButtons* buttons = object != nullptr ? object->GetComponent<RationButtons>() : nullptr;
    // The pending character's slot is left as it is. Without a session pending is null, so slots
    // that have a character are refreshed and those without one are skipped.
    if (buttons != nullptr && buttons->get_Character() != pending) buttons->OnRefresh();
  }
}

void JournalView::ShowCharacterPanel(bool show, bool refreshOthers, const CharacterStats* character) {
  dfControl* panel = characterPanel.get();
  if (panel == nullptr) return;
  panel->set_IsVisible(show);
  dfControl* slots = panel->Find(engine::ToUtf8(kCharacterSlotsName));
  if (slots == nullptr) return;
  // Closing ends here, so refreshOthers has no effect when show is false.
  if (!show) {
    slots->Hide();
    return;
  }
  // Item slots are refreshed only on the change from hidden to shown, and before Show, so they
  // appear up to date; a repeated call on an open panel does not refresh them again.
  if (!slots->get_IsVisible()) {
    for (dfControl* child : slots->get_Controls()) {
      if (child == nullptr) continue;
      for (ItemSlot* slot : child->gameObject()->GetComponents<ItemSlot>()) slot->OnRefresh();
    }
  }
  slots->Show();
  SessionManager* session = Session();
  const EventAsset* event = session != nullptr ? session->get_Events().get_CurrentEvent() : nullptr;
  // Runs after Show so that the event has the last word. Just the slots are hidden, the panel
  // stays open, and the next call finds them hidden and refreshes them again.
  if (event != nullptr && event->get_HidePanelPart()) slots->Hide();
  if (!refreshOthers) return;
  dfControl* others = panel->Find(engine::ToUtf8(kCharacterOthersName));
  if (others == nullptr) return;
  for (dfControl* child : others->get_Controls()) {
    if (child == nullptr) continue;
    for (CharacterBoundBehaviour* bound : child->gameObject()->GetComponents<CharacterBoundBehaviour>()) {
      if (bound->get_Character() != character) bound->OnRefresh();
    }
  }
}
