/*
 * Fills and switches the scenario page and keeps its rows of labels and values. SetParts stores
 * the scene's controls and has to run before Bind, SetHeader and the other calls that use them.
 * ShowTab then decides which parts are active, while the texts of the rows go through
 * StatRowsPanel, whose lookups by name all pass through Find and register the rows on first use.
 */
#include "screens/menu/scenario_details_view.h"

#include <stdexcept>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/text/utf16.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/profile_store.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/ui_text_extensions.h"

namespace names = menu_names;

void ScenarioDetailsView::SetParts(const Parts& parts) {
  title_ = parts.title;
  picture_ = parts.picture;
  selector_ = parts.selector;
  subtitle_ = parts.subtitle;
  firstRows_ = parts.firstRows;
  secondRows_ = parts.secondRows;
  thirdRows_ = parts.thirdRows;
  itemLists_ = parts.itemLists;
  sixthPanel_ = parts.sixthPanel;
  stateIcon_ = parts.stateIcon;
  startButton_ = parts.startButton;
}

void ScenarioDetailsView::Bind(MenuController* controller) {
  selector_->Bind(controller);
  stateIcon_->Bind(controller);
  // The listener captures a Ref instead of the raw pointer, so a click after the controller is
  // gone does nothing.
  engine::Ref<MenuController> bound(controller);
  startButton_->clickListeners().AddListener([bound] {
    if (bound) bound->StartNewGame();
  });
}

void ScenarioDetailsView::SetHeader(std::u16string_view title, std::u16string_view subtitle,
                                    engine::ui::Sprite* sprite) {
  UITextExtensions::SetText(title_.get(), title);
  UITextExtensions::SetText(subtitle_.get(), subtitle);
  picture_->set_sprite(sprite);
}

void ScenarioDetailsView::ShowTab(int tab) {
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_ContinueSaved(false);
  // Tolerates a part the scene leaves out, so a page need not have them all.
  auto show = [](engine::Component* part, bool active) {
    if (part != nullptr) part->gameObject()->SetActive(active);
  };
  show(firstRows_.get(), tab == 2);
  show(secondRows_.get(), tab == 3);
  show(thirdRows_.get(), tab == 4);
  // The selector and the icon are hidden by exclusion: tab 2 shows the first rows with both, tab 4
  // the third rows with the selector but no icon, and tab 5 the item lists alone. A new tab number
  // would show both unless it is added here.
  show(selector_.get(), tab != 1 && tab != 5 && tab != 6);
  show(stateIcon_.get(), tab != 1 && tab != 4 && tab != 5 && tab != 6);
  show(itemLists_.get(), tab == 5);
  show(sixthPanel_.get(), tab == 6);
}

std::u16string ScenarioDetailsView::SelectHeaderButton(int difficulty) {
  if (difficulty < 1 || difficulty > 3) return {};
  DifficultySelector* selector = selector_.get();
  engine::GameObject* highlights[3] = {selector->get_EasyHighlight(), selector->get_NormalHighlight(),
                                       selector->get_HardHighlight()};
  for (int i = 0; i < 3; ++i) {
    // Difficulties count from 1 and the array from 0: difficulty 2 lights index 1 and turns the
    // other two off.
    if (highlights[i] != nullptr) highlights[i]->SetActive(i == difficulty - 1);
  }
  return std::u16string(names::kDifficultyKeys[difficulty - 1]);
}

void ScenarioDetailsView::ApplyLanguageFontSize(std::u16string_view code) {
  // Only the subtitle is resized: 40 for the first code, 37 for the second and 35 for any other,
  // so switching back restores the default.
  int size = 35;
  if (code == names::kLanguageCodeA) {
    size = 40;
  } else if (code == names::kLanguageCodeB) {
    size = 37;
  }
  subtitle_->set_fontSize(size);
}

void StatRowsPanel::Start() { Register(); }

void StatRowsPanel::Register() const {
  if (registered_) return;
  // Set before the loop, so a duplicate name throws once only; later lookups work with the rows
  // entered before it. Rows added after this point are not found either.
  registered_ = true;
  for (const engine::Ref<StatRow>& row : rows_) {
    if (!row) continue;
    std::u16string name = engine::ToUtf16(row->gameObject()->name());
    if (byName_.contains(name)) {
      throw std::invalid_argument("StatRowsPanel: two rows are called " + row->gameObject()->name());
    }
    byName_.emplace(std::move(name), row);
  }
}

StatRow* StatRowsPanel::Find(std::u16string_view key) const {
  Register();
  // The map's transparent comparison lets the view be looked up without building a string. A row
  // that has since gone counts as unknown and is logged too.
  if (auto it = byName_.find(key); it != byName_.end() && it->second) return it->second.get();
  engine::Debug::LogError(engine::ToUtf8(names::kUnknownRowBefore) + engine::ToUtf8(key) +
                          engine::ToUtf8(names::kUnknownRowAfter));
  return nullptr;
}

engine::ui::Text* StatRowsPanel::GetValue(std::u16string_view key) const {
  StatRow* row = Find(key);
  return row != nullptr ? row->get_Value() : nullptr;
}

void StatRowsPanel::SetValue(std::u16string_view key, std::u16string_view text) {
  // A row without a value text is passed over quietly, because SetText ignores null.
  if (StatRow* row = Find(key)) UITextExtensions::SetText(row->get_Value(), text);
}

engine::ui::Text* StatRowsPanel::GetLabel(std::u16string_view key) const {
  StatRow* row = Find(key);
  return row != nullptr ? row->get_Label() : nullptr;
}

void StatRowsPanel::SetLabel(std::u16string_view key, std::u16string_view text) {
  if (StatRow* row = Find(key)) UITextExtensions::SetText(row->get_Label(), text);
}
