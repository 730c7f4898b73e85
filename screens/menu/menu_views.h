#pragma once
// The menu's pages without Parts of their own and the small holders of page parts: they
// keep references to scene objects so the menu controller can fill them, and wire their
// buttons to the controller's operations (listeners are added, never replaced).
#include <cstdint>
#include <memory>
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
#include "screens/menu/panel_switch.h"

class GameDefinition;
class MenuController;

class MainPageView final : public PanelSwitch {
 public:
  int get_LinkedPage() const override { return 0; }
  // Listens to the progress store's saves, shows whether a game can be continued and
  // makes the continue button continue it.
  void Bind(MenuController* controller);
  void SetContinueInteractable(bool value);
  // With language code B the continue button and the second object move 80 units along
  // x (each call again); the scene makes the second object the rest of the page.
  void ApplyLanguageOffset(std::u16string_view code);
  void OnDestroy() override;

  engine::ui::Button* get_ContinueButton() const { return continueButton_.get(); }
  void set_ContinueButton(engine::ui::Button* button) { continueButton_ = button; }
  engine::Transform* get_SecondObject() const { return secondObject_.get(); }
  void set_SecondObject(engine::Transform* object) { secondObject_ = object; }
  MenuController* get_Controller() const;

 private:
  engine::Ref<engine::ui::Button> continueButton_;
  engine::Ref<engine::Transform> secondObject_;
  engine::Ref<MenuController> controller_;
  std::uint64_t savedToken_ = 0;
};

class SettingsPageView final : public PanelSwitch {
 public:
  engine::ui::Slider* get_FirstSlider() const { return first_.get(); }
  engine::ui::Slider* get_SecondSlider() const { return second_.get(); }
  engine::ui::Slider* get_ThirdSlider() const { return third_.get(); }
  engine::ui::Text* get_VersionText() const { return version_.get(); }
  // Scene data: camera sensitivity, sound volume and music volume sliders, the version text.
  void SetParts(engine::ui::Slider* first, engine::ui::Slider* second, engine::ui::Slider* third,
                engine::ui::Text* version) {
    first_ = first, second_ = second, third_ = third, version_ = version;
  }

 private:
  engine::Ref<engine::ui::Slider> first_;
  engine::Ref<engine::ui::Slider> second_;
  engine::Ref<engine::ui::Slider> third_;
  engine::Ref<engine::ui::Text> version_;
};

class DescriptionView final : public PanelSwitch {
 public:
  engine::ui::Text* get_Text() const { return text_.get(); }
  engine::ui::Text* get_Label() const { return label_.get(); }
  void SetParts(engine::ui::Text* text, engine::ui::Text* label) { text_ = text, label_ = label; }

 private:
  engine::Ref<engine::ui::Text> text_;
  engine::Ref<engine::ui::Text> label_;
};

class ConfirmationPanelView final : public PanelSwitch {
 public:
  engine::ui::Text* get_Label() const { return label_.get(); }
  engine::ui::Toggle* get_FirstToggle() const { return first_.get(); }
  engine::ui::Toggle* get_SecondToggle() const { return second_.get(); }
  void SetParts(engine::ui::Text* label, engine::ui::Toggle* first, engine::ui::Toggle* second) {
    label_ = label, first_ = first, second_ = second;
  }

 private:
  engine::Ref<engine::ui::Text> label_;
  engine::Ref<engine::ui::Toggle> first_;
  engine::Ref<engine::ui::Toggle> second_;
};

// A further page whose back control leads to the challenge list's page (6).
class SubPageView final : public PanelSwitch {
 public:
  int get_LinkedPage() const override { return 6; }
};

// A further page whose back control leads to the main page.
class PlainPageView final : public PanelSwitch {};

// One entry of a scenario list: a click chooses its scenario.
class TitleView : public engine::Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

  std::u16string GetTitleText() const;
  void SetTitle(std::u16string_view text);
  engine::ui::Sprite* GetIconSprite() const;
  // No sprite hides the icon's image.
  void SetIcon(engine::ui::Sprite* sprite);
  engine::ui::Image* get_Icon() const { return icon_.get(); }
  const std::shared_ptr<GameDefinition>& get_Definition() const { return definition_; }
  void set_Definition(std::shared_ptr<GameDefinition> definition) { definition_ = std::move(definition); }
  engine::ui::Button* get_Button() const { return button_.get(); }
  void set_Button(engine::ui::Button* button) { button_ = button; }
  void set_Controller(MenuController* controller);
  void SetParts(engine::ui::Text* title, engine::ui::Image* icon) { title_ = title, icon_ = icon; }

 private:
  engine::Ref<MenuController> controller_;
  engine::Ref<engine::ui::Button> button_;
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Image> icon_;
  std::shared_ptr<GameDefinition> definition_;
};

// One item icon of an icon list.
class IconRow final : public engine::Behaviour {
 public:
  // The atlas sprite named by the key (none when the atlas has no such sprite: the image
  // then draws its plain box), parented without keeping its world position.
  void Setup(std::u16string_view key, engine::Transform* parent);
  engine::ui::Image* get_Image() const { return image_.get(); }
  void SetParts(engine::ui::Image* image, engine::ui::SpriteAtlas* atlas) { image_ = image, atlas_ = atlas; }

 private:
  engine::Ref<engine::ui::Image> image_;
  engine::Ref<engine::ui::SpriteAtlas> atlas_;
};

// Two lists of item icons and a caption.
class IconListsPanel final : public engine::Behaviour {
 public:
  void Show(const std::vector<std::u16string>* firstKeys, std::u16string_view caption,
            const std::vector<std::u16string>* secondKeys);
  void Clear();
  const std::vector<engine::Ref<IconRow>>& get_FirstRows() const { return firstRows_; }
  const std::vector<engine::Ref<IconRow>>& get_SecondRows() const { return secondRows_; }
  engine::ui::Text* get_Caption() const { return caption_.get(); }
  void SetParts(engine::Transform* firstParent, engine::Transform* secondParent, engine::GameObject* rowPrefab,
                engine::ui::Text* caption) {
    firstParent_ = firstParent, secondParent_ = secondParent, rowPrefab_ = rowPrefab, caption_ = caption;
  }

 private:
  void AddRows(const std::vector<std::u16string>* keys, engine::Transform* parent,
               std::vector<engine::Ref<IconRow>>& rows);

  engine::Ref<engine::Transform> firstParent_;
  engine::Ref<engine::Transform> secondParent_;
  engine::Ref<engine::GameObject> rowPrefab_;
  engine::Ref<engine::ui::Text> caption_;
  std::vector<engine::Ref<IconRow>> firstRows_;
  std::vector<engine::Ref<IconRow>> secondRows_;
};

// The details page's variant icon with its two buttons.
class ToggleIconButton final : public engine::Behaviour {
 public:
  void Bind(MenuController* controller);
  // Icon A for variant 2, icon B for anything else.
  void SetState(int state);
  engine::ui::Image* get_Image() const { return image_.get(); }
  void SetParts(engine::ui::Button* first, engine::ui::Button* second, engine::ui::Image* image,
                engine::ui::SpriteAtlas* atlas) {
    first_ = first, second_ = second, image_ = image, atlas_ = atlas;
  }

 private:
  engine::Ref<engine::ui::Button> first_;
  engine::Ref<engine::ui::Button> second_;
  engine::Ref<engine::ui::Image> image_;
  engine::Ref<engine::ui::SpriteAtlas> atlas_;
};

// The details page's difficulty arrows and the highlights of easy, normal and hard.
class DifficultySelector final : public engine::Behaviour {
 public:
  void Bind(MenuController* controller);
  engine::GameObject* get_EasyHighlight() const { return easy_.get(); }
  engine::GameObject* get_NormalHighlight() const { return normal_.get(); }
  engine::GameObject* get_HardHighlight() const { return hard_.get(); }
  void SetParts(engine::ui::Button* next, engine::ui::Button* previous, engine::GameObject* easy,
                engine::GameObject* normal, engine::GameObject* hard) {
    next_ = next, previous_ = previous, easy_ = easy, normal_ = normal, hard_ = hard;
  }

 private:
  engine::Ref<engine::ui::Button> next_;
  engine::Ref<engine::ui::Button> previous_;
  engine::Ref<engine::GameObject> easy_;
  engine::Ref<engine::GameObject> normal_;
  engine::Ref<engine::GameObject> hard_;
};

// One label and value row of a stat rows panel.
class StatRow final : public engine::Behaviour {
 public:
  engine::ui::Text* get_Label() const { return label_.get(); }
  engine::ui::Text* get_Value() const { return value_.get(); }
  void SetParts(engine::ui::Text* label, engine::ui::Text* value) { label_ = label, value_ = value; }

 private:
  engine::Ref<engine::ui::Text> label_;
  engine::Ref<engine::ui::Text> value_;
};

// Four fixed web links, opened in the system browser.
class LinkButtons final : public engine::Behaviour {
 public:
  static void OpenFirst();
  static void OpenSecond();
  static void OpenThird();
  static void OpenFourth();
  void OpenSecondLink() { OpenSecond(); }
  void OpenFourthLink() { OpenFourth(); }
};
