#pragma once
// Page 5: the details of the chosen scenario. A header (title, subtitle, picture), one
// content tab per mode type, the difficulty highlights, the variant icon and the start
// button. StatRowsPanel is the content of three tabs: label and value rows by name.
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
#include "screens/menu/menu_views.h"
#include "screens/menu/panel_switch.h"

class DifficultySelector;
class IconListsPanel;
class MenuController;
class StatRow;
class StatRowsPanel;
class ToggleIconButton;

class ScenarioDetailsView final : public PanelSwitch {
 public:
  int get_LinkedPage() const override { return linkedPage_; }
  void set_LinkedPage(int page) { linkedPage_ = page; }

  void Bind(MenuController* controller);
  void SetHeader(std::u16string_view title, std::u16string_view subtitle, engine::ui::Sprite* sprite);
  // Shows the parts of a mode type's tab (and resets the progress store's start request).
  void ShowTab(int tab);
  // Highlights difficulty 1 to 3 and answers its title key; other values change nothing
  // and answer the empty text.
  std::u16string SelectHeaderButton(int difficulty);
  void ApplyLanguageFontSize(std::u16string_view code);

  engine::ui::Text* get_Title() const { return title_.get(); }
  engine::ui::Image* get_Picture() const { return picture_.get(); }
  DifficultySelector* get_Selector() const { return selector_.get(); }
  engine::ui::Text* get_Subtitle() const { return subtitle_.get(); }
  StatRowsPanel* get_FirstStatRows() const { return firstRows_.get(); }
  StatRowsPanel* get_SecondStatRows() const { return secondRows_.get(); }
  StatRowsPanel* get_ThirdStatRows() const { return thirdRows_.get(); }
  IconListsPanel* get_ItemLists() const { return itemLists_.get(); }
  engine::Component* get_SixthPanel() const { return sixthPanel_.get(); }
  ToggleIconButton* get_StateIcon() const { return stateIcon_.get(); }
  engine::ui::Button* get_StartButton() const { return startButton_.get(); }

  struct Parts {
    engine::ui::Text* title = nullptr;
    engine::ui::Image* picture = nullptr;
    DifficultySelector* selector = nullptr;
    engine::ui::Text* subtitle = nullptr;
    StatRowsPanel* firstRows = nullptr;
    StatRowsPanel* secondRows = nullptr;
    StatRowsPanel* thirdRows = nullptr;
    IconListsPanel* itemLists = nullptr;
    engine::Component* sixthPanel = nullptr;
    ToggleIconButton* stateIcon = nullptr;
    engine::ui::Button* startButton = nullptr;
  };
  // Scene data.
  void SetParts(const Parts& parts);

 private:
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Image> picture_;
  engine::Ref<DifficultySelector> selector_;
  engine::Ref<engine::ui::Text> subtitle_;
  engine::Ref<StatRowsPanel> firstRows_;
  engine::Ref<StatRowsPanel> secondRows_;
  engine::Ref<StatRowsPanel> thirdRows_;
  engine::Ref<IconListsPanel> itemLists_;
  engine::Ref<engine::Component> sixthPanel_;
  engine::Ref<ToggleIconButton> stateIcon_;
  engine::Ref<engine::ui::Button> startButton_;
  int linkedPage_ = 6;
};

class StatRowsPanel final : public engine::Behaviour {
 public:
  // Registers every row under its object's name; a second row of a name is a scene error
  // that stops the registration there. A panel filled while its page is still hidden (its
  // start not yet run) registers at that first lookup, so the rows are never lost.
  void Start() override;

  // Unknown keys (compared ordinally) are logged and ignored; the getters answer null.
  engine::ui::Text* GetValue(std::u16string_view key) const;
  void SetValue(std::u16string_view key, std::u16string_view text);
  engine::ui::Text* GetLabel(std::u16string_view key) const;
  void SetLabel(std::u16string_view key, std::u16string_view text);

  void AddRow(StatRow* row) { rows_.emplace_back(row); }

 private:
  StatRow* Find(std::u16string_view key) const;
  void Register() const;

  std::vector<engine::Ref<StatRow>> rows_;
  mutable std::map<std::u16string, engine::Ref<StatRow>, std::less<>> byName_;
  mutable bool registered_ = false;
};
