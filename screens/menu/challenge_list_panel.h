#pragma once
// Page 7: the challenge scenarios (mode types 5 and 6), twelve rows at a time, sorted by
// one of six orders and optionally filtered to one mode type, with previous and next page
// buttons. A row shows its completion mark and, once completed, its record's date and
// value. The Game Center button becomes interactable once the player is signed in.
#include <memory>
#include <string>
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
#include "screens/menu/menu_views.h"


class ChallengeRow final : public TitleView {
 public:
  void Clear();
  void SetLocked(std::u16string_view title, int modeType, std::shared_ptr<GameDefinition> definition);
  void SetCompleted(std::u16string_view title, int modeType, std::u16string_view dateText, std::u16string_view valueText,
                    std::shared_ptr<GameDefinition> definition);
  engine::ui::Sprite* IconFor(int modeType) const;

  engine::Behaviour* get_CompletionMark() const { return completionMark_.get(); }
  engine::ui::Text* get_DateText() const { return dateText_.get(); }
  engine::ui::Text* get_ValueText() const { return valueText_.get(); }
  void SetRowParts(engine::ui::Sprite* defaultIcon, engine::ui::Sprite* modeFiveIcon, engine::ui::Sprite* modeSixIcon,
                   engine::Behaviour* completionMark, engine::ui::Text* dateText, engine::ui::Text* valueText);

 private:
  void Fill(std::u16string_view title, int modeType, std::shared_ptr<GameDefinition> definition);

  engine::Ref<engine::ui::Sprite> defaultIcon_;
  engine::Ref<engine::ui::Sprite> modeFiveIcon_;
  engine::Ref<engine::ui::Sprite> modeSixIcon_;
  engine::Ref<engine::Behaviour> completionMark_;
  engine::Ref<engine::ui::Text> dateText_;
  engine::Ref<engine::ui::Text> valueText_;
};

class ChallengeListPanel final : public PanelSwitch {
 public:
  using Definitions = std::vector<std::shared_ptr<GameDefinition>>;
  static constexpr int kRowsPerPage = 12;

  int get_LinkedPage() const override { return 6; }
  void OnEnable() override;
  void OnDisable() override;

  void set_Source(Definitions source) { source_ = std::move(source); }
  const Definitions& get_Source() const { return source_; }
  // Sorts the list (the source when null) in place by the order and fills the rows.
  void ShowPage(Definitions* list, int order, int count);
  void SortByTitle() { ShowPage(nullptr, 1, kRowsPerPage); }
  void SortCompletedFirst() { ShowPage(nullptr, 2, kRowsPerPage); }
  void SortOpenFirst() { ShowPage(nullptr, 3, kRowsPerPage); }
  void SortNewestFirst() { ShowPage(nullptr, 4, kRowsPerPage); }
  void ShowModeFive() { ShowPage(nullptr, 5, kRowsPerPage); }
  void ShowModeSix() { ShowPage(nullptr, 6, kRowsPerPage); }
  void PreviousPage();
  void NextPage();
  bool get_HasPrevious() const { return pageStart_ > 0; }
  bool HasMore() const;
  const std::vector<engine::Ref<ChallengeRow>>& get_Rows() const { return rows_; }
  int get_PageStart() const { return pageStart_; }

  // An entry is shown when it exists, is listed and needs no newer version than this one.
  static bool IsShown(const GameDefinition* definition);
  // The comparison of an order (1 to 6): true when a goes before b.
  static bool Before(int order, const GameDefinition& a, const GameDefinition& b);
  static std::u16string DateText(const GameDefinition& definition);
  static std::u16string ValueText(const GameDefinition& definition);

  void SetParts(engine::ui::Selectable* gameCenterButton, engine::Component* previousButton,
                engine::Component* nextButton, std::vector<engine::Ref<ChallengeRow>> rows);

 private:
  void MovePage(int by);
  engine::Routine PollAuthentication();

  engine::Ref<engine::ui::Selectable> gameCenterButton_;
  engine::Ref<engine::Component> previousButton_;
  engine::Ref<engine::Component> nextButton_;
  std::vector<engine::Ref<ChallengeRow>> rows_;
  int pageStart_ = 0;
  int nextIndex_ = 0;
  Definitions source_;
};
