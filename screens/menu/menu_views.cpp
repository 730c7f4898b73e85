/*
 * Connects the menu's pages and small widgets to the menu controller. Clicks go out through
 * listeners that capture a reference to the controller, test it when the click comes and then call
 * its operations. Text, sprites and icon rows come in through setters and Show. The parts have to
 * be set before Bind runs, because it uses the buttons without testing them. Scenario entries have
 * no Bind and wire themselves in Start.
 */
#include "screens/menu/menu_views.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/ui_text_extensions.h"

namespace names = menu_names;

namespace {

// An image without a sprite would draw as a plain white box: it is hidden instead.
void ShowOrHideSprite(engine::ui::Image* image, engine::ui::Sprite* sprite) {
  image->set_sprite(sprite);
  image->set_enabled(sprite != nullptr);
}

}  // namespace

// [SECTION] main page

void MainPageView::Bind(MenuController* controller) {
  controller_ = controller;
  engine::Ref<MainPageView> self(this);
  // Bind is meant to run once per page: a second call would overwrite the token, leaving the
  // earlier subscription beyond OnDestroy's reach, and would add a second click listener.
  savedToken_ = controller->add_Saved([self] {
    if (self) self->SetContinueInteractable(true);
  });
  // The subscription reports only later saves, so a game saved before this point has to be asked
  // for here.
  SetContinueInteractable(controller->HasSavedGame());
  engine::Ref<MenuController> bound(controller);
  continueButton_->clickListeners().AddListener([bound] {
    if (bound) bound->ContinueGame();
  });
}

void MainPageView::SetContinueInteractable(bool value) { continueButton_->set_interactable(value); }

void MainPageView::ApplyLanguageOffset(std::u16string_view code) {
  if (code != names::kLanguageCodeB) return;
  // Either object may be unset; its null entry is skipped and the other one still moves.
  for (engine::Transform* moved : {continueButton_ ? continueButton_->transform() : nullptr, secondObject_.get()}) {
    if (moved == nullptr) continue;
    engine::Vector3 position = moved->position();
    position.x += 80.0f;
    moved->set_position(position);
  }
}

void MainPageView::OnDestroy() {
  // Without a Bind the reference is empty, so the initial token 0 is never handed to the
  // controller.
  if (MenuController* controller = controller_.get()) controller->remove_Saved(savedToken_);
}

// [SECTION] scenario entries

void TitleView::Start() {
  // A controller or button set before Start is kept; only a missing one is looked up.
  if (!controller_) controller_ = engine::Object::FindObjectOfType<MenuController>();
  if (!button_) button_ = gameObject()->GetComponent<engine::ui::Button>();
  if (!controller_ || !button_) return;
  engine::Ref<MenuController> controller = controller_;
  engine::Ref<TitleView> self(this);
  button_->clickListeners().AddListener([controller, self] {
    if (controller && self) controller->ChooseScenario(self.get());
  });
}

void TitleView::OnDestroy() {
  // Empties the button's whole list, so listeners added by other code go too.
  if (engine::ui::Button* button = button_.get()) button->clickListeners().RemoveAllListeners();
}

std::u16string TitleView::GetTitleText() const { return title_ ? title_->text() : std::u16string(); }

void TitleView::SetTitle(std::u16string_view text) {
  if (!title_) return;
  UITextExtensions::SetText(title_.get(), engine::Replace(text, names::kLineBreakMarker, names::kLineBreakText));
}

// Null means either no icon part or an icon without a sprite.
engine::ui::Sprite* TitleView::GetIconSprite() const { return icon_ ? icon_->sprite() : nullptr; }

void TitleView::SetIcon(engine::ui::Sprite* sprite) {
  if (icon_) ShowOrHideSprite(icon_.get(), sprite);
}

// [SECTION] icon lists

void IconRow::Setup(std::u16string_view key, engine::Transform* parent) {
  engine::ui::SpriteAtlas* atlas = atlas_.get();
  // A key the atlas has no sprite for (an unlocked name) still takes its place in the
  // row: its image draws as a plain box, so the row shows one mark per key, no gap.
  image_->set_sprite(atlas != nullptr ? atlas->GetSprite(engine::ToUtf8(key)) : nullptr);
  image_->set_enabled(true);
  transform()->SetParent(parent, false);
}

void IconListsPanel::Show(const std::vector<std::u16string>* firstKeys, std::u16string_view caption,
                          const std::vector<std::u16string>* secondKeys) {
  // Removing the old rows first makes each Show replace the lists instead of extending them.
  Clear();
  AddRows(firstKeys, firstParent_.get(), firstRows_);
  AddRows(secondKeys, secondParent_.get(), secondRows_);
  UITextExtensions::SetText(caption_.get(), caption);
}

void IconListsPanel::AddRows(const std::vector<std::u16string>* keys, engine::Transform* parent,
                             std::vector<engine::Ref<IconRow>>& rows) {
  // A null list counts as empty: the panel simply gets no rows for it.
  if (keys == nullptr || !rowPrefab_) return;
  for (const std::u16string& key : *keys) {
    engine::GameObject* made = engine::Object::Instantiate(*rowPrefab_, parent);
    // Lets the row template itself stay inactive in the scene.
    made->SetActive(true);
    // The prefab must carry an IconRow, as the result is used untested. Repeated keys are not
    // merged: a, a, b gives three rows.
    IconRow* row = made->GetComponent<IconRow>();
    row->Setup(key, parent);
    rows.emplace_back(row);
  }
}

void IconListsPanel::Clear() {
  for (auto* rows : {&firstRows_, &secondRows_}) {
    for (const engine::Ref<IconRow>& row : *rows) {
      // Destroys the row's whole object, not just its component; a row that is already gone is
      // skipped.
      if (row) engine::Object::Destroy(row->gameObject());
    }
    rows->clear();
  }
}

// [SECTION] details page parts

void ToggleIconButton::Bind(MenuController* controller) {
  engine::Ref<MenuController> bound(controller);
  first_->clickListeners().AddListener([bound] {
    if (!bound) return;
    bound->ToggleVariant();
    bound->PlayConfirmSound();
  });
  second_->clickListeners().AddListener([bound] {
    if (!bound) return;
    bound->ToggleVariantAgain();
    bound->PlayConfirmSound();
  });
}

void ToggleIconButton::SetState(int state) {
  engine::ui::SpriteAtlas* atlas = atlas_.get();
  // Without an atlas the sprite is cleared but the image stays enabled, unlike ShowOrHideSprite.
  image_->set_sprite(atlas != nullptr ? atlas->GetSprite(state == 2 ? names::kVariantIconA : names::kVariantIconB)
                                      : nullptr);
}

// Only the arrows are wired here; the highlights are left to callers, through the getters.
void DifficultySelector::Bind(MenuController* controller) {
  engine::Ref<MenuController> bound(controller);
  previous_->clickListeners().AddListener([bound] {
    if (!bound) return;
    bound->PreviousDifficulty();
    bound->PlayConfirmSound();
  });
  next_->clickListeners().AddListener([bound] {
    if (!bound) return;
    bound->NextDifficulty();
    bound->PlayConfirmSound();
  });
}

// [SECTION] links

void LinkButtons::OpenFirst() { engine::Application::OpenURL(names::kLinkAddresses[0]); }
void LinkButtons::OpenSecond() { engine::Application::OpenURL(names::kLinkAddresses[1]); }
void LinkButtons::OpenThird() { engine::Application::OpenURL(names::kLinkAddresses[2]); }
// The highest index used, so the address array needs at least four entries, in button order.
void LinkButtons::OpenFourth() { engine::Application::OpenURL(names::kLinkAddresses[3]); }

// Call this before Start: its click listener keeps its own copy of the reference, so a later
// change doesn't redirect clicks.
void TitleView::set_Controller(MenuController* controller) { controller_ = controller; }
MenuController* MainPageView::get_Controller() const { return controller_.get(); }
