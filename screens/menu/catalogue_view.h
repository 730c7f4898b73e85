#pragma once
// Page 3, the records page: one tile per achievement (its icon once unlocked, a locked
// icon before), the lifetime statistics text, a picture chosen at random, and two
// buttons that scroll the tile list by one tile with a damped motion. Beside it, a
// graphic that follows a button's pressed and normal colours.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/routine.h"
#include "engine/ui/pointer_event.h"
#include "screens/menu/panel_switch.h"


class AchievementTile final : public engine::Behaviour {
 public:
  void Setup(std::u16string_view title, std::u16string_view description, engine::Transform* parent,
             std::string_view iconName);
  void ClearIcon();
  engine::ui::RectTransform* get_Rect() const { return rect_.get(); }
  engine::ui::Image* get_Icon() const { return icon_.get(); }
  engine::ui::Text* get_Title() const { return title_.get(); }
  engine::ui::Text* get_Description() const { return description_.get(); }
  void SetParts(engine::ui::Image* icon, engine::ui::Text* title, engine::ui::Text* description,
                engine::ui::SpriteAtlas* atlas, engine::ui::RectTransform* rect) {
    icon_ = icon, title_ = title, description_ = description, atlas_ = atlas, rect_ = rect;
  }

 private:
  engine::Ref<engine::ui::Image> icon_;
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Text> description_;
  engine::Ref<engine::ui::SpriteAtlas> atlas_;
  engine::Ref<engine::ui::RectTransform> rect_;
};

class CatalogueView final : public PanelSwitch {
 public:
  void Start() override;

  engine::ui::Text* get_LogLabel() const { return statistics_.get(); }
  bool get_Scrolling() const { return scrolling_; }
  void set_Scrolling(bool value) { scrolling_ = value; }
  void ShowRandomPicture();
  void SetTilePosition(float x, float y);
  // Creates or refreshes the tile of one achievement; none without title or description.
  void ShowEntry(int index);
  // One tile on or back; dropped (not queued) while a scroll runs.
  void ScrollNext();
  void ScrollPrevious();
  const std::map<int, engine::Ref<AchievementTile>>& get_Tiles() const { return tiles_; }

  struct Parts {
    engine::ui::Text* statistics = nullptr;
    engine::ui::Image* picture = nullptr;
    std::vector<std::string> pictureNames;
    engine::ui::SpriteAtlas* pictureAtlas = nullptr;
    engine::ui::RectTransform* tileContainer = nullptr;
    engine::GameObject* tilePrefab = nullptr;
    engine::ui::Button* previousButton = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::ScrollRect* scrollView = nullptr;
  };
  void SetParts(Parts parts);

 private:
  void ScrollBy(float direction);
  engine::Routine ScrollRoutine(float target);

  engine::Ref<engine::ui::Text> statistics_;
  engine::Ref<engine::ui::Image> picture_;
  std::vector<std::string> pictureNames_;
  engine::Ref<engine::ui::SpriteAtlas> pictureAtlas_;
  engine::Ref<engine::ui::RectTransform> tileContainer_;
  engine::Ref<engine::GameObject> tilePrefab_;
  engine::Ref<engine::ui::Button> previousButton_;
  engine::Ref<engine::ui::Button> nextButton_;
  engine::Ref<engine::ui::ScrollRect> scrollView_;
  std::map<int, engine::Ref<AchievementTile>> tiles_;
  float scrollVelocity_ = 0.0f;
  float smoothTime_ = 0.1f;
  bool scrolling_ = false;
};

class ButtonColorFollower final : public engine::Behaviour, public engine::ui::PointerHandler {
 public:
  void OnPointerDown(const engine::ui::PointerEvent& event) override;
  void OnPointerUp(const engine::ui::PointerEvent& event) override;
  void OnPointerExit(const engine::ui::PointerEvent& event) override;
  unsigned takes() const override { return kDown | kUp | kExit; }
  void SetParts(engine::ui::Graphic* graphic, engine::ui::Button* button) { graphic_ = graphic, button_ = button; }

 private:
  void Follow(bool pressed);
  engine::Ref<engine::ui::Graphic> graphic_;
  engine::Ref<engine::ui::Button> button_;
};
