/*
 * Runs a scrolling page of achievement tiles and a button helper that recolours a graphic on
 * pointer events. ShowEntry reads an achievement's texts from the settings, then refreshes the
 * tile kept under its index or creates one and lengthens the container. The previous and next
 * buttons scroll by one tile's share of the list through a coroutine, and the number of stored
 * tiles sets that share. SetParts must therefore come before Start, which connects the buttons.
 */
#include "screens/menu/catalogue_view.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/settings_manager.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/ui_text_extensions.h"

// [SECTION] tiles

void AchievementTile::Setup(std::u16string_view title, std::u16string_view description, engine::Transform* parent,
                            std::string_view iconName) {
  UITextExtensions::SetText(title_.get(), title);
  UITextExtensions::SetText(description_.get(), description);
  engine::ui::SpriteAtlas* atlas = atlas_.get();
  icon_->set_sprite(atlas != nullptr ? atlas->GetSprite(iconName) : nullptr);
  // False keeps the tile's local placement under the new parent instead of preserving its position
  // in the world.
  transform()->SetParent(parent, false);
  gameObject()->set_name(engine::ToUtf8(title));
}

void AchievementTile::ClearIcon() { icon_->set_sprite(nullptr); }

// [SECTION] records page

void CatalogueView::SetParts(Parts parts) {
  statistics_ = parts.statistics;
  picture_ = parts.picture;
  pictureNames_ = std::move(parts.pictureNames);
  pictureAtlas_ = parts.pictureAtlas;
  tileContainer_ = parts.tileContainer;
  tilePrefab_ = parts.tilePrefab;
  previousButton_ = parts.previousButton;
  nextButton_ = parts.nextButton;
  scrollView_ = parts.scrollView;
}

void CatalogueView::Start() {
  scrolling_ = false;
  engine::Ref<CatalogueView> self(this);
  // Clearing first keeps one click from scrolling twice if handlers were already attached; it also
  // drops listeners added elsewhere before Start.
  nextButton_->clickListeners().RemoveAllListeners();
  // The handler holds a testable reference, so a click after the page is gone does nothing.
  nextButton_->clickListeners().AddListener([self] {
    if (self) self->ScrollNext();
  });
  previousButton_->clickListeners().RemoveAllListeners();
  previousButton_->clickListeners().AddListener([self] {
    if (self) self->ScrollPrevious();
  });
}

void CatalogueView::ShowRandomPicture() {
  if (pictureNames_.empty()) return;
  // The count is passed as the upper bound and the result is used directly as an index, so this
  // relies on Range excluding it: three names give 0 to 2.
  const int index = engine::Random::Range(0, static_cast<int>(pictureNames_.size()));
  engine::ui::SpriteAtlas* atlas = pictureAtlas_.get();
  picture_->set_sprite(atlas != nullptr ? atlas->GetSprite(pictureNames_[static_cast<std::size_t>(index)]) : nullptr);
}

void CatalogueView::SetTilePosition(float x, float y) { tileContainer_->set_anchoredPosition({x, y}); }

void CatalogueView::ShowEntry(int index) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  AchievementStore& store = settings->get_Achievements();
  AchievementStore::AchievementTexts texts;
  store.GetAchievementTexts(index, true, texts);
  // An entry lacking a title or a description is skipped before any tile is made, so it takes no
  // space in the list.
  if (texts.title.empty() || texts.description.empty()) return;
  const bool unlocked = store.IsAchievementUnlocked(texts.id);
  const std::string icon =
      unlocked ? engine::ToUtf8(texts.text2.value_or(std::u16string())) : std::string(menu_names::kLockedIcon);
  // An existing tile is updated in place and returns here, before the container grows. An entry
  // whose tile no longer exists falls through and is replaced.
  if (auto it = tiles_.find(index); it != tiles_.end() && it->second) {
    it->second->Setup(texts.title, texts.description, tileContainer_->transform(), icon);
    return;
  }
  engine::GameObject* made = engine::Object::Instantiate(*tilePrefab_, tileContainer_->transform());
  made->SetActive(true);
  AchievementTile* tile = made->GetComponent<AchievementTile>();
  tile->Setup(texts.title, texts.description, tileContainer_->transform(), icon);
  tiles_[index] = tile;
  const engine::Vector2 size = tileContainer_->sizeDelta();
  // The container grows by the tile's height plus a gap of 10: at 500, a tile of 100 makes it 610.
  tileContainer_->set_sizeDelta({size.x, size.y + tile->get_Rect()->sizeDelta().y + 10.0f});
}

void CatalogueView::ScrollNext() { ScrollBy(1.0f); }

void CatalogueView::ScrollPrevious() { ScrollBy(-1.0f); }

void CatalogueView::ScrollBy(float direction) {
  // Clicks during a running scroll are dropped, so two routines cannot pull the position towards
  // different targets.
  if (scrolling_) return;
  // One tile gives an infinite step, which the clamp turns into the end of the list.
  const float step = 1.0f / (static_cast<float>(tiles_.size()) - 1.0f);
  // Positions run from 0 to 1, so five tiles give a step of 0.25, and a click at 0.5 aims for 0.75
  // or 0.25.
  StartCoroutine(ScrollRoutine(scrollView_->verticalNormalizedPosition() + direction * step));
}

engine::Routine CatalogueView::ScrollRoutine(float target) {
  target = engine::Mathf::Clamp(target, 0.0f, 1.0f);
  scrolling_ = true;
  while (true) {
    // Fetched again every frame because the view can disappear while the routine is suspended.
    // Leaving the loop this way still clears the scrolling flag.
    engine::ui::ScrollRect* view = scrollView_.get();
    if (view == nullptr) break;
    const float current = view->verticalNormalizedPosition();
    // Smoothing approaches the target ever more slowly, so a remaining distance of 0.0005 or less
    // counts as arrived and the position is set exactly.
    if (std::fabs(current - target) <= 0.0005f) {
      view->set_verticalNormalizedPosition(target);
      break;
    }
    // The velocity is a member because SmoothDamp needs the speed from the previous frame to
    // continue the movement evenly.
    view->set_verticalNormalizedPosition(engine::Mathf::SmoothDamp(current, target, scrollVelocity_, smoothTime_));
    co_await engine::NextFrame{};
  }
  scrolling_ = false;
}

// [SECTION] button colours

void ButtonColorFollower::Follow(bool pressed) {
  engine::ui::Button* button = button_.get();
  engine::ui::Graphic* graphic = graphic_.get();
  // A button that is not interactable leaves the graphic's colour as it is, for press and release
  // alike.
  if (button == nullptr || graphic == nullptr || !button->interactable()) return;
  graphic->set_color(pressed ? button->colourBlock().pressedColour : button->colourBlock().normalColour);
}

void ButtonColorFollower::OnPointerDown(const engine::ui::PointerEvent&) { Follow(true); }

void ButtonColorFollower::OnPointerUp(const engine::ui::PointerEvent&) { Follow(false); }

// Leaving the button while pressed restores the normal colour without waiting for the release.
void ButtonColorFollower::OnPointerExit(const engine::ui::PointerEvent&) { Follow(false); }
